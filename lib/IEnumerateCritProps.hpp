#pragma once
// An interface the host's find-and-select module implements to enumerate the properties a
// criterion offers. The library declares it only and never calls it.

namespace FindAndSelect {

class IEnumerateCritProps {
public:
    IEnumerateCritProps () = default;
    IEnumerateCritProps (const IEnumerateCritProps&) = default;
    IEnumerateCritProps& operator= (const IEnumerateCritProps&) = default;
    virtual ~IEnumerateCritProps ();
};

}  // namespace FindAndSelect
