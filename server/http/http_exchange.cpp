/*
 * Builds an error answer around a JSON body from Operations, leaving the other fields at their
 * defaults.
 */
#include "server/http/http_exchange.h"

#include "server/operations.h"

namespace backend {

HttpAnswer ErrorAnswer(int status, const char* code, const char* message) {
    HttpAnswer answer;
    answer.status = status;
    answer.body = Operations::ErrorBody(code, message);
    return answer;
}

}  // namespace backend
