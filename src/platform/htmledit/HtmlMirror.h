#pragma once

class HtmlDocument;

// What a document bound to a live page (the editing control) calls back.
// A document without a mirror just keeps its journal until someone takes it.
class HtmlMirror
{
public:
    virtual ~HtmlMirror() = default;
    // The document was marked stale and code is about to read or change it:
    // bring it up to date (push pending journal, pull a snapshot, loadSnapshot).
    virtual void refresh(HtmlDocument &document) = 0;
    // The first mutation went into an empty journal: schedule a push.
    virtual void journalStarted(HtmlDocument &document) = 0;
};
