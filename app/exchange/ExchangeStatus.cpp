#include "exchange/ExchangeStatus.h"

namespace clavora {

int ExchangeStatusTextNumber(ExchangeStatus status)
{
    switch (status) {
    case ExchangeStatus::Ok:
        return 0;
    case ExchangeStatus::CannotRead:
        return 975;
    case ExchangeStatus::NotExchangeFile:
        return 976;
    case ExchangeStatus::TooLarge:
        return 977;
    case ExchangeStatus::StoreFailed:
        return 978;
    case ExchangeStatus::CannotWrite:
        return 979;
    case ExchangeStatus::NotFound:
        return 980;
    }
    return 980;
}

} // namespace clavora
