// The base of every command's nested Arguments record.
#pragma once

// A caller builds the record (usually on its stack) and lends it to one run; the command
// recognises its own record class by run-time type.
class ZoCommandArguments
{
public:
    ZoCommandArguments() = default;
    virtual ~ZoCommandArguments();

    ZoCommandArguments(const ZoCommandArguments &) = default;
    ZoCommandArguments &operator=(const ZoCommandArguments &) = default;
};
