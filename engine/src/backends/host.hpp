#pragma once
// What differs between the machines the engine runs on, where it is one answer rather than a
// backend of its own. Each build links one answer: backends/native/ or backends/web/.
namespace engine::host {

/// Whether a window must use SDL's accelerated renderer. In the browser the software one draws
/// into a surface the page never shows: the canvas stays black.
bool window_needs_accelerated_renderer();

/// Renames `from` to `to` unless `to` exists: 0, or -1 with errno (EEXIST when it does; EINVAL or
/// ENOSYS when the file system cannot tell).
int rename_noreplace(const char* from, const char* to);

}  // namespace engine::host
