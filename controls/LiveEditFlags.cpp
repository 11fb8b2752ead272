// The edit-mode flags on the control bridge's statics.
#include "controls/LiveEditFlags.h"

#include "controls/Edit.h"

#include <atomic>

void LiveEditFlags::setEditMode(bool on)
{
    Edit::editMode = on;
}

bool LiveEditFlags::inEditMode() const
{
    return Edit::editMode.load(std::memory_order_acquire);
}

void LiveEditFlags::clearPickRequest()
{
    Edit::pickMode = false;
    Edit::setPickCallback(nullptr);
}
