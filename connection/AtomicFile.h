// Whole-file replacement that a crash or a full disk cannot leave half written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace networkLayer {

// The steps of a replacement, in order; a test hook may make any of them fail.
enum class atomicWriteStep { Create, Write, Sync, Rename, SyncFolder };

// Replaces `folder`/`name` with `bytes`: a temporary file of mode 0600 in the same folder,
// written and flushed to disk, renamed over the target, then the folder flushed. On any
// failure the temporary file is removed, the old file is left whole, `error` gets a line
// without the content, and the result is false. rename replaces a link at the target, never
// what it points to. `name` must be a plain file name.
bool writeFileAtomically(const std::filesystem::path& folder, const std::string& name,
    std::span<const std::uint8_t> bytes, std::string& error);

// Tests only: called before each step; returning true makes that step fail. Empty by default.
void setAtomicWriteFaultHook(std::function<bool(atomicWriteStep)> hook);

} // namespace networkLayer
