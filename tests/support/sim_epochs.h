#pragma once
// A simulated receiver's epochs, each kept as its bytes and its sentences (without CR LF).
#include <string>
#include <utility>
#include <vector>

#include "support/sentences.h"

namespace skyvane::testing {

// Epoch: an aggregate of {bytes, sentences}; source: anything with nextEpoch().
template <class Epoch, class Source>
std::vector<Epoch> epochsOf(Source& source, int count) {
    std::vector<Epoch> epochs;
    for (int i = 0; i < count; ++i) {
        std::string bytes = source.nextEpoch();
        std::vector<std::string> sentences = crlfLines(bytes);
        epochs.push_back(Epoch{std::move(bytes), std::move(sentences)});
    }
    return epochs;
}

}  // namespace skyvane::testing
