// The base of every command's nested Results record.
#pragma once

// Owned by the caller and lent to one run; a command that hands data back checks the
// record's run-time type before writing into it.
class ZoCommandResults
{
public:
    ZoCommandResults() = default;
    virtual ~ZoCommandResults();

    ZoCommandResults(const ZoCommandResults &) = default;
    ZoCommandResults &operator=(const ZoCommandResults &) = default;
};
