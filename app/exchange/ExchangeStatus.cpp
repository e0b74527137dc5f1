/*
 * Maps each ExchangeStatus to the fixed English text that the command-line tool prints.
 */
#include "exchange/ExchangeStatus.h"

namespace clavora {

const char* ExchangeStatusText(ExchangeStatus status)
{
    switch (status) {
    case ExchangeStatus::Ok:
        return "done";
    case ExchangeStatus::CannotRead:
        return "cannot read the file";
    case ExchangeStatus::NotExchangeFile:
        return "not an exchange file of this kind";
    case ExchangeStatus::TooLarge:
        return "the file is too large";
    case ExchangeStatus::StoreFailed:
        return "the store refused it";
    case ExchangeStatus::NotFound:
        return "no such profile or macro";
    case ExchangeStatus::CannotWrite:
        return "cannot write the file";
    }
    // Reached only by a value outside the enumerators, such as one cast from a stray integer.
    return "unknown";
}

} // namespace clavora
