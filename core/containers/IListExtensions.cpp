/*
 * Appends to a capped integer history, evicting from the front.
 */
#include "core/containers/IListExtensions.h"

namespace Kestrel::Core::Runtime::Extensions {

void AddValueToList(std::vector<int32_t>* itemList, int32_t maximumListCount, bool isAddList, int32_t value) {
    if (!isAddList || !itemList) return;
    // The signed cast matters: compared unsigned, a bound of -1 would become huge and never evict.
    if (!itemList->empty() && static_cast<int64_t>(itemList->size()) >= maximumListCount)
        itemList->erase(itemList->begin());
    itemList->push_back(value);
}

}  // namespace Kestrel::Core::Runtime::Extensions
