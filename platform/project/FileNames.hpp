#pragma once
// File-name comparison as the host's file system does it: letter case does not matter.
// Hotlinked modules placed from one file are told apart by these, not by exact text.
#include "base/UniString.hpp"

// Ordering of two file names: negative, 0 or positive. Case-insensitive in every script.
Tavi::Int32 CHCompareFileNames (const Tavi::UniString& a, const Tavi::UniString& b);

// True when the two names denote the same file name.
bool CHEqualFileNames (const Tavi::UniString& a, const Tavi::UniString& b);
