#include "verb.h"

namespace kavrel::cli {

// Filled by the link layer's verbs (identify, pull, push, teach, run, video, echo, ...).
const std::vector<Verb>& sensorVerbs() {
    static const std::vector<Verb> verbs;
    return verbs;
}

}  // namespace kavrel::cli
