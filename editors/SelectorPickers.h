// Opening the shell's picker window and the EM-tag picker for the editors' rows.
#pragma once

#include "editors/EMTagsSelectorScript.h"
#include "shell/SelectorScript.h"

#include <string>
#include <vector>

namespace editors {

// A new picker from SelectorShadingPanel, loaded and shown in front. Null (and a log line
// naming the title) when the scene has no template for it.
shell::SelectorScript* openPicker(engine::Scene& scene, const std::string& title,
    const std::vector<std::string>& entries, const std::vector<std::string>& selected,
    shell::SelectorScript::Callback callback, shell::SelectorScript::selectionMode mode);

// A new EM-tag picker, loaded and shown in front; null (and a log line) without its template.
EMTagsSelectorScript* openEMTagPicker(engine::Scene& scene, EMTagsSelectorScript::Callback callback);

// "1" to "n" in "en-US" integer form, the entries of the number pickers.
std::vector<std::string> numberEntries(int n);

} // namespace editors
