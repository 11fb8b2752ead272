// Builds the slider, gauge, tilt, two-axis and three-axis sections into the property window.
#pragma once

class EditTextPanel;

namespace editmode {

// Fills the window's slider1DParam, gaugeParam, acceleroParam, slider2DParam and
// multiaxisParam section objects with their rows and editors, each widget bound to its
// editor's operation; a section object that is missing is skipped.
void buildSliderSections(EditTextPanel& window);

} // namespace editmode
