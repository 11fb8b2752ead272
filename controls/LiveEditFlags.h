// The edit-mode flags as the live controls hold them, behind the edit-mode switch's seam.
#pragma once

#include "shell/IEditModeServices.h"

// Reads and writes the control bridge's statics (Edit::editMode, Edit::pickMode and the pick
// callback); app/ installs one as shell::IEditFlags::instance.
class LiveEditFlags : public shell::IEditFlags {
public:
    void setEditMode(bool on) override;
    bool inEditMode() const override;
    void clearPickRequest() override;
};
