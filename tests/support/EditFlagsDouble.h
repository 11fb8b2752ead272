// A double of the edit-mode flags: a flag of its own that a test sets, readable from any thread.
#pragma once

#include "shell/IEditModeServices.h"

#include <atomic>

namespace testsupport {

class EditFlagsDouble : public shell::IEditFlags {
public:
    std::atomic<bool> on { false };

    void setEditMode(bool value) override { on = value; }
    bool inEditMode() const override { return on.load(); }
    void clearPickRequest() override { }
};

} // namespace testsupport
