/*
 * Bounds-checked access to one buffer of a buffer-pair operation.
 */
#include "PWOperations.h"

const IKSData& TPWSuppliedBufferPairOperation::GetBuffer(int32_t index) const {
    if (index < 0 || index >= GetCount())
        throw EListError(index);
    return Buffers[static_cast<size_t>(index)];
}
