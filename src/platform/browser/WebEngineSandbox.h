#pragma once

// The web engine's sandbox refuses to start as root: a program started as
// root turns it off, by the web engine's own documented switch for that
// (QTWEBENGINE_DISABLE_SANDBOX), before the engine starts, and says so once
// on its error channel. A user's own setting of the switch stays.
namespace WebEngineSandbox {

void allowRoot();

} // namespace WebEngineSandbox
