// The settings store's reader as a round trip: whatever text it reads, the tree it makes is
// saved as text that reads back, without a damaged line, as the same tree, and saving that
// gives the same text again. So nothing a damaged store holds can make a save that the next
// start reads differently.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "settings/reg_store.h"

using namespace skyvane;

namespace {

using skyvane::fuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view Root = "HKEY_CURRENT_USER";

    const RegTree::ParseResult first = RegTree::parse(text, Root);
    const std::string saved = first.tree.serialize(Root);
    const RegTree::ParseResult again = RegTree::parse(saved, Root);
    require(again.damagedLines == 0, "a saved store reads with damaged lines");
    require(again.tree == first.tree, "a saved store reads as another tree");
    require(again.tree.serialize(Root) == saved, "saving what was read changes the text");

    // Every value read is found again by its key and name.
    for (const auto& [folded, key] : first.tree.keys()) {
        require(first.tree.hasKey(key.path), "a key read is not found");
        for (const RegTree::NamedValue& value : key.values) {
            const RegValue* found = first.tree.find(key.path, value.name);
            require(found != nullptr && *found == value.value, "a value read is not found by its name");
        }
    }
    return 0;
}
