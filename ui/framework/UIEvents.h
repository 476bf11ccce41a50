// ui/framework/UIEvents.h: the panel framework's bus messages.
#pragma once

// A panel gained (true) or lost (false) the top position; listeners look at the newest panel themselves.
class GEvent_Panel_Focus_Change {
public:
    bool IsGetFocus = true;
};

// The texts' language changed; panels re-apply their texts. The language is fixed for a run, so nothing
// sends it today and panels apply their texts at every open instead.
class GEvent_Language_Change {};
