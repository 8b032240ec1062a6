/*
 * Words two transport failures from the settings' limits; the defaults give 5000 ms and, from
 * 1048576 / 1024, 1024 KiB.
 */
#include "platform/backend/backend_transport.h"

namespace engine {

std::string NoWholeAnswerFailure(const HttpTransportSettings& settings) {
    return "no whole answer within " + std::to_string(settings.readTimeout.count()) + " ms";
}

std::string AnswerTooLargeFailure(const HttpTransportSettings& settings) {
    return "it is over " + std::to_string(settings.mostAnswerBytes / 1024) + " KiB";
}

}  // namespace engine
