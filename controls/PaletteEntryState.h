// Whether a control is a palette entry, as its drag handle knows; edit mode's DragPanel implements it.
#pragma once

// Found in a control's tree. A control whose tree has none is a placed control.
class PaletteEntryState {
public:
    virtual ~PaletteEntryState() = default;
    virtual bool isTemplate() const = 0;
};
