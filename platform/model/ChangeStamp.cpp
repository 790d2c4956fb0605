/*
 * Holds the one process-wide counter that GetChangeStamp and NoteElemChange share.
 */
#include "model/ChangeStamp.hpp"

namespace EDB::Detail {

std::atomic<Tavi::UInt64> changeStamp { 1 };

}  // namespace EDB::Detail
