#pragma once
// A named, ordered list of pins that an owner publishes (a scope's channel input pins). The list
// does not own its pins; a pin that is destroyed leaves every list that holds it.
// Thread contract: entries are read under the list's read token and changed under its change
// token; adding, removing and destroying pins happen on the owner's (UI) thread.

#include "DKPersistent.h"

#include <cstdint>
#include <string>
#include <vector>

class TPWPin;

class TPWPinList : public TDKPersistent {
public:
    // categories: the kinds of pin the list offers, for tools that list the pins by category.
    explicit TPWPinList(TDKPersistent* owner = nullptr, IDKLock* lock = nullptr,
                        std::vector<std::string> categories = {});
    ~TPWPinList() override;

    const std::vector<std::string>& GetCategories() const { return Categories; }

    // Appends the pin under a name and answers its index; a pin already in the list is not added twice.
    int32_t Add(const std::string& name, TPWPin& pin);
    int32_t GetCount() const;
    // Index that names nothing: EListError.
    TPWPin* GetPin(int32_t index) const;
    std::string GetName(int32_t index) const;
    void SetName(int32_t index, const std::string& name);
    // Position of the pin, or -1.
    int32_t IndexOf(const TPWPin* pin) const;
    // Takes the pin out of the list (it stays connected); false when it was not in it.
    bool Remove(TPWPin& pin);
    void Swap(int32_t a, int32_t b);
    // Ends every connection of every pin of the list.
    void Disconnect();

private:
    struct TEntry {
        std::string Name;
        TPWPin* Pin;
    };
    // Both without the lock, for callers that hold it.
    void CheckIndex(int32_t index) const;
    int32_t NoLockIndexOf(const TPWPin* pin) const;

    std::vector<std::string> Categories;
    std::vector<TEntry> Entries;
};
