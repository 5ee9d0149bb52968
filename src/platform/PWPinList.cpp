/*
 * Keeps a list of named pins and, in each pin's Lists, the lists that hold it. Add and Remove
 * change both sides under the list's change token. The destructor removes this list from every pin
 * it still holds, so a pin's destructor never calls Remove on a list that is already gone. Readers
 * take the read token; CheckIndex and NoLockIndexOf take no token and run inside the caller's.
 */
#include "PWPinList.h"

#include "PWPins.h"

#include <algorithm>

TPWPinList::TPWPinList(TDKPersistent* owner, IDKLock* lock, std::vector<std::string> categories)
    : TDKPersistent(owner, lock), Categories(std::move(categories)) {}

TPWPinList::~TPWPinList() {
    // Only the back-pointers are dropped; the pins stay alive and connected.
    for (const TEntry& e : Entries)
        std::erase(e.Pin->Lists, this);
}

int32_t TPWPinList::Add(const std::string& name, TPWPin& pin) {
    TDKLockToken token = GetLock().ChangeToken();
    // A duplicate keeps its old index and its old name: adding a pin already at index 2 under a
    // new name answers 2.
    const int32_t existing = NoLockIndexOf(&pin);
    if (existing >= 0)
        return existing;
    Entries.push_back({name, &pin});
    pin.Lists.push_back(this);
    return static_cast<int32_t>(Entries.size()) - 1;
}

int32_t TPWPinList::GetCount() const {
    TDKLockToken token = GetLock().ReadToken();
    return static_cast<int32_t>(Entries.size());
}

void TPWPinList::CheckIndex(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(Entries.size()))
        throw EListError(index);
}

TPWPin* TPWPinList::GetPin(int32_t index) const {
    TDKLockToken token = GetLock().ReadToken();
    CheckIndex(index);
    return Entries[size_t(index)].Pin;
}

std::string TPWPinList::GetName(int32_t index) const {
    TDKLockToken token = GetLock().ReadToken();
    CheckIndex(index);
    return Entries[size_t(index)].Name;
}

void TPWPinList::SetName(int32_t index, const std::string& name) {
    TDKLockToken token = GetLock().ChangeToken();
    CheckIndex(index);
    Entries[size_t(index)].Name = name;
}

int32_t TPWPinList::IndexOf(const TPWPin* pin) const {
    TDKLockToken token = GetLock().ReadToken();
    return NoLockIndexOf(pin);
}

int32_t TPWPinList::NoLockIndexOf(const TPWPin* pin) const {
    const auto it =
        std::find_if(Entries.begin(), Entries.end(), [pin](const TEntry& e) { return e.Pin == pin; });
    return it == Entries.end() ? -1 : static_cast<int32_t>(it - Entries.begin());
}

bool TPWPinList::Remove(TPWPin& pin) {
    TDKLockToken token = GetLock().ChangeToken();
    const int32_t index = NoLockIndexOf(&pin);
    if (index < 0)
        return false;
    // Later entries move down by one, so an index held for a later pin now names the pin after it.
    Entries.erase(Entries.begin() + index);
    std::erase(pin.Lists, this);
    return true;
}

void TPWPinList::Swap(int32_t a, int32_t b) {
    TDKLockToken token = GetLock().ChangeToken();
    CheckIndex(a);
    CheckIndex(b);
    std::swap(Entries[size_t(a)], Entries[size_t(b)]);
}

// Disconnected outside the list's lock: the pin library's locks come after the owner's anyway,
// but there is no reason to keep readers of the list waiting.
void TPWPinList::Disconnect() {
    std::vector<TPWPin*> pins;
    {
        // The pins are copied under the read token; a pin added after the token is released is not
        // disconnected.
        TDKLockToken token = GetLock().ReadToken();
        for (const TEntry& e : Entries)
            pins.push_back(e.Pin);
    }
    for (TPWPin* pin : pins)
        pin->Disconnect();
}
