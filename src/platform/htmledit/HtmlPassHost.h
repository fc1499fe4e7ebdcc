#pragma once

// What a display-changed pass needs of the editing control. Tests put a
// stand-in in its place.
class HtmlPassHost
{
public:
    virtual ~HtmlPassHost() = default;
    // Nothing else is under way with the page: a pass may start.
    virtual bool passMayStart() const = 0;
    // The page told of a state no pass has worked on.
    virtual bool toldUnseen() const = 0;
    // The pass's first step, and again when the handlers' push was refused:
    // brings the mirror to the page, then continuePass().
    virtual void pullForPass() = 0;
    // Runs the handlers once the pull has answered.
    virtual void continuePass() = 0;
    // A step failed in the control's own work: what the handlers changed is dropped.
    virtual void passFailed() = 0;
};
