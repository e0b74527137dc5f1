#pragma once

// How an export or import of an exchange file ended. The window shows nothing for any of the
// failures (a file that is not one of ours is simply not imported); the command-line tool
// names them.

namespace clavora {

enum class ExchangeStatus {
    Ok,
    // Import: the file is missing, not a regular file or cannot be read.
    CannotRead,
    // Import: not XML, or XML whose root is not the expected one.
    NotExchangeFile,
    // Import: the file passes a limit no file the program writes comes near (size, number of
    // keys, macros or events, length of a text); nothing of it is read.
    TooLarge,
    // Import: the store refused part of it; nothing of it was kept.
    StoreFailed,
    // Export: the profile or macro does not exist.
    NotFound,
    // Export: the file cannot be written; an existing file is left as it was.
    CannotWrite,
};

// A short English name for messages of the command-line tool ("cannot read", ...).
const char* ExchangeStatusText(ExchangeStatus status);

} // namespace clavora
