// The editing control's page script. It runs in an isolated world: the page's
// own script is switched off, and nothing in the page can see or call this.
// Every entry point returns a JSON text {"ok":true,...} or {"error":"..."}.
'use strict';
(function () {
    const BLOCK_TAGS = new Set(['P', 'DIV', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'LI', 'DD', 'DT', 'PRE',
        'ADDRESS', 'BLOCKQUOTE', 'CENTER', 'UL', 'OL', 'DL', 'TABLE', 'TBODY', 'THEAD', 'TFOOT', 'TR',
        'TD', 'TH', 'BODY', 'HTML', 'HR']);
    // Blocks that hold inline content directly and can be renamed to another block format.
    const TEXT_BLOCKS = new Set(['P', 'DIV', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'PRE', 'ADDRESS', 'LI', 'DD', 'DT']);
    // Places where inline content may stand without a block around it.
    const BLOCK_HOSTS = new Set(['BODY', 'TD', 'TH', 'BLOCKQUOTE', 'CENTER']);
    const FORMAT_TAGS = {
        'Normal': 'p', 'Heading 1': 'h1', 'Heading 2': 'h2', 'Heading 3': 'h3', 'Heading 4': 'h4',
        'Heading 5': 'h5', 'Heading 6': 'h6', 'Definition': 'dd', 'Definition Term': 'dt'
    };
    const UNDO_LIMIT = 200;

    // --- node ids -----------------------------------------------------------
    const ids = new WeakMap();
    let byId = new Map();
    let nextId = 1;

    function idOf(node) {
        let id = ids.get(node);
        if (id === undefined) {
            id = nextId++;
            ids.set(node, id);
        }
        byId.set(id, node);
        return id;
    }

    function nodeOf(id) {
        const node = byId.get(id);
        if (!node)
            throw new Error('Unknown node ' + id + '.');
        return node;
    }

    function register(node, id) {
        ids.set(node, id);
        byId.set(id, node);
        nextId = Math.max(nextId, id + 1);
    }

    // --- listeners ------------------------------------------------------------
    // Writing a new page into the document drops its listeners and the
    // window's; they are kept here and added again.
    const listeners = [];

    function listenTo(type, handler, capture, target = document) {
        listeners.push([target, type, handler, !!capture]);
        target.addEventListener(type, handler, !!capture);
    }

    function listenAgain() {
        for (const [target, type, handler, capture] of listeners)
            target.addEventListener(type, handler, capture);
    }

    // --- change stamps and notifications -------------------------------------
    let version = 1;
    let selVersion = 1;
    let changed = false;
    let bridge = null;
    let notifyQueued = false;

    function notify() {
        if (notifyQueued)
            return;
        notifyQueued = true;
        // A microtask: timers do not run in a page whose own script is off.
        queueMicrotask(function () {
            // The offer first: taking the page's last changes may count one more.
            const changes = bridge ? offer() : '';
            notifyQueued = false;
            if (bridge)
                bridge.pageChanged(version, selVersion, changes);
            if (!undo.typing)
                prepareAfterFrame();
        });
    }

    function noteChange() {
        version++;
        changed = true;
        readyPage = null;
        notify();
    }

    // --- the page ready for the next step ------------------------------------
    // A new step of the undo history keeps the page as it was before it. A
    // step the user begins by a key would serialise the whole page before
    // the browser may show the key; so while no typing goes on, the page is
    // serialised once the frame after its last change has been made, and the
    // key finds it. A change drops it.
    let readyPage = null;
    let preparing = false;
    const afterFrame = new MessageChannel();

    afterFrame.port1.onmessage = function () {
        preparing = false;
        if (undo.typing || !document.body)
            return;
        settle();
        if (!readyPage)
            readyPage = {head: document.head.innerHTML, body: document.body.innerHTML};
    };

    // A task posted from the frame's own callback runs once that frame is made.
    function prepareAfterFrame() {
        if (preparing || readyPage)
            return;
        preparing = true;
        requestAnimationFrame(() => afterFrame.port2.postMessage(null));
    }

    // The page as it is now, if it was made ready since its last change.
    function takeReadyPage() {
        settle();
        return readyPage;
    }

    const observer = new MutationObserver(function (records) {
        noteRecords(records);
        noteChange();
    });
    observer.observe(document, {subtree: true, childList: true, attributes: true, characterData: true});

    // Takes the records of changes this script just made; true when there were any.
    function settle() {
        const records = observer.takeRecords();
        if (records.length === 0)
            return false;
        noteRecords(records);
        noteChange();
        return true;
    }

    // The command states last asked of the browser and the caret they were
    // asked at (see commandStates).
    const kept = {states: null, blockFormat: '', at: null, offset: 0};

    function forgetStates() {
        kept.states = null;
    }

    // Nodes came into the page since the last user edit was looked at.
    let nodesAdded = false;

    // Text typed changes no command state; any other change may.
    function noteRecords(records) {
        if (records.some(record => record.type !== 'characterData'))
            forgetStates();
        nodesAdded = nodesAdded || records.some(record => record.addedNodes.length);
        journal.note(records);
    }

    // --- what the program's mirror has not seen -------------------------------
    // The page notes which nodes changed since the mirror last took it, so that
    // a pull sends only those: their attributes, their text, their new list of
    // children, where a child the mirror does not know comes whole. A node that
    // leaves the page is no longer known: what happens to it out there is not
    // observed, so it comes whole if it returns.
    const CHILDREN = 1, ATTRIBUTES = 2, TEXT = 4;
    const journal = {
        synced: null,        // the version the mirror was last in step with
        dirty: new Map(),    // node -> what changed (CHILDREN | ATTRIBUTES | TEXT)
        known: new WeakSet(),
        gone: new Set(),     // nodes that left the page since the last pull
        ignoring: false,     // the mirror made these changes itself
        // What the notices since the last pull or push offered, oldest first:
        // the version each was made against, the changes it sent, the nodes
        // it sent whole. A mirror that did not take them gets them again.
        offers: [],
        shown: null,         // while an offer is made: the nodes it sends whole

        note(records) {
            if (this.ignoring)
                return;
            for (const record of records) {
                const flag = record.type === 'childList' ? CHILDREN : record.type === 'attributes' ? ATTRIBUTES : TEXT;
                this.dirty.set(record.target, (this.dirty.get(record.target) || 0) | flag);
                for (const node of record.removedNodes)
                    this.forget(node);
            }
        },

        forget(node) {
            this.known.delete(node);
            this.gone.add(node);
            for (let child = node.firstChild; child; child = child.nextSibling)
                this.forget(child);
        },

        // The mirror is in step at the current version.
        synchronised() {
            this.synced = version;
            this.dirty.clear();
            for (const node of this.gone) {
                if (!node.isConnected && byId.get(ids.get(node)) === node)
                    byId.delete(ids.get(node));
            }
            this.gone.clear();
        },

        reset() {
            this.synced = null;
            this.dirty.clear();
            this.gone.clear();
            this.offers = [];
        },

        // A pull shows what the mirror took: a mirror at the version an offer
        // was made against took neither it nor the later ones.
        takeBack(knownVersion) {
            const first = this.offers.findIndex(made => made.base === knownVersion);
            if (knownVersion !== this.synced && first !== -1) {
                for (const made of this.offers.slice(first)) {
                    for (const [node, flags] of made.dirty)
                        this.dirty.set(node, (this.dirty.get(node) || 0) | flags);
                    for (const node of made.shown)
                        this.known.delete(node);
                }
                this.synced = knownVersion;
            }
            this.offers = [];
        }
    };

    // The selection counts as moved once per place it goes to, whether a
    // reply or the event that follows it tells of it first.
    // Compared in place: it is asked on every key, and a text made of it
    // only to compare was garbage the key's frame may have to collect.
    const countedSelection = {start: null, startOffset: 0, end: null, endOffset: 0};

    function countSelection() {
        const range = currentRange();
        const counted = countedSelection;
        const start = range ? range.startContainer : null, end = range ? range.endContainer : null;
        const startOffset = range ? range.startOffset : 0, endOffset = range ? range.endOffset : 0;
        if (counted.start === start && counted.startOffset === startOffset && counted.end === end
            && counted.endOffset === endOffset)
            return false;
        counted.start = start;
        counted.startOffset = startOffset;
        counted.end = end;
        counted.endOffset = endOffset;
        selVersion++;
        return true;
    }

    listenTo('selectionchange', function () {
        if (countSelection())
            notify();
        undo.selectionMoved();
        if (!statesKeptAtCaret())
            keepStatesWhileTyping();
    });

    // --- snapshot ------------------------------------------------------------
    // Written straight as JSON text: the page is pulled on every change, and
    // building objects first only to stringify them costs as much again.
    const quote = JSON.stringify;

    function snapNode(node, out) {
        journal.known.add(node);
        if (journal.shown)
            journal.shown.push(node);
        out.push('{"id":', idOf(node), ',"type":', node.nodeType);
        switch (node.nodeType) {
        case Node.ELEMENT_NODE:
            out.push(',"tag":', quote(node.localName));
            snapAttributes(node, out);
            snapChildren(node, out);
            break;
        case Node.TEXT_NODE:
        case Node.COMMENT_NODE:
            out.push(',"text":', quote(node.data));
            break;
        case Node.DOCUMENT_NODE:
            snapChildren(node, out);
            break;
        case Node.DOCUMENT_TYPE_NODE:
            out.push(',"name":', quote(node.name), ',"publicId":', quote(node.publicId), ',"systemId":', quote(node.systemId));
            break;
        }
        out.push('}');
    }

    function snapAttributes(node, out) {
        out.push(',"attrs":[');
        const attributes = node.attributes;
        for (let index = 0; index < attributes.length; ++index)
            out.push(index ? ',[' : '[', quote(attributes[index].name), ',', quote(attributes[index].value), ']');
        out.push(']');
    }

    // Children the mirror knows go as their ids, others whole.
    function snapChildren(node, out) {
        out.push(',"children":[');
        for (let child = node.firstChild; child; child = child.nextSibling) {
            if (child !== node.firstChild)
                out.push(',');
            if (journal.known.has(child))
                out.push(idOf(child));
            else
                snapNode(child, out);
        }
        out.push(']');
    }

    // What changed of the nodes the mirror knows; a node it does not know
    // comes whole as the child of one it does.
    function snapChanges(out) {
        // Known before any is sent: a node sent whole on the way is not a change.
        const changed = [];
        journal.dirty.forEach(function (flags, node) {
            if (node.isConnected && journal.known.has(node))
                changed.push(node);
        });
        out.push('[');
        for (const node of changed) {
            const flags = journal.dirty.get(node);
            out.push(node === changed[0] ? '{"id":' : ',{"id":', idOf(node));
            if (flags & ATTRIBUTES && node.nodeType === Node.ELEMENT_NODE)
                snapAttributes(node, out);
            if (flags & TEXT && (node.nodeType === Node.TEXT_NODE || node.nodeType === Node.COMMENT_NODE))
                out.push(',"text":', quote(node.data));
            if (flags & CHILDREN)
                snapChildren(node, out);
            out.push('}');
        }
        out.push(']');
    }

    function isControl(node) {
        return node && node.nodeType === Node.ELEMENT_NODE && (node.tagName === 'IMG' || node.tagName === 'TABLE');
    }

    // The selected object of a control selection, or null.
    function selectedControl(range) {
        if (range.startContainer !== range.endContainer || range.endOffset !== range.startOffset + 1)
            return null;
        const node = range.startContainer.childNodes[range.startOffset];
        return isControl(node) ? node : null;
    }

    function currentRange() {
        const selection = document.getSelection();
        return selection && selection.rangeCount ? selection.getRangeAt(0) : null;
    }

    function selectionInfo() {
        const range = currentRange();
        if (!range)
            return {type: 'None'};
        const type = selectedControl(range) ? 'Control' : range.collapsed ? 'None' : 'Text';
        return {type: type, start: [idOf(range.startContainer), range.startOffset],
                end: [idOf(range.endContainer), range.endOffset]};
    }

    // The page for a mirror at knownVersion: the whole tree when the mirror
    // asks for it or is not where the page left it, else what changed since,
    // with the nodes the mirror changed itself and the page never took.
    function pull(knownVersion, whole, mirrorNextId, unconfirmed) {
        settle();
        journal.takeBack(knownVersion);
        nextId = Math.max(nextId, mirrorNextId);
        for (const id of unconfirmed) {
            const node = byId.get(id);
            if (node)
                journal.dirty.set(node, CHILDREN | ATTRIBUTES | TEXT);
        }
        countSelection();
        const out = {version: version, selVersion: selVersion, nextId: 0};
        const text = [];
        if (whole || knownVersion !== journal.synced) {
            byId = new Map();
            journal.known = new WeakSet();
            snapNode(document, text);
            out.root = new Raw(text.join(''));
        } else if (journal.dirty.size) {
            snapChanges(text);
            out.since = journal.synced;
            out.changes = new Raw(text.join(''));
        }
        journal.synchronised();
        out.selection = selectionInfo();
        out.commands = commandStates();
        out.nextId = nextId;
        return out;
    }

    // What a pull by a mirror in step would bring, sent with the notice: the
    // mirror that is still where the page last left it takes it without a
    // pull of its own. One that does not take it gets the same changes again
    // with its next pull (the whole page once the offer is no longer kept),
    // so a notice that comes too late or not at all loses nothing.
    const MOST_OFFERS = 64;

    function offer() {
        if (journal.synced === null)
            return '';
        settle();
        const made = {base: journal.synced, dirty: new Map(journal.dirty), shown: []};
        const offers = journal.offers;
        journal.shown = made.shown;
        try {
            return reply(() => Object.assign(pull(made.base, false, nextId, []), {base: made.base}));
        } finally {
            journal.shown = null;
            // The pull counted as one that the mirror took; it is only offered.
            offers.push(made);
            if (offers.length > MOST_OFFERS)
                offers.shift();
            journal.offers = offers;
        }
    }

    // --- selection helpers ---------------------------------------------------
    function makeRange(start, end) {
        const range = document.createRange();
        range.setStart(nodeOf(start[0]), start[1]);
        range.setEnd(nodeOf(end[0]), end[1]);
        return range;
    }

    function select(range) {
        const selection = document.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
    }

    function caretAfter(node) {
        const range = document.createRange();
        range.setStartAfter(node);
        range.collapse(true);
        select(range);
    }

    function boundaries(range) {
        return {start: [idOf(range.startContainer), range.startOffset], end: [idOf(range.endContainer), range.endOffset]};
    }

    // Runs change() and puts the selection back where it was. change() may
    // replace elements: it returns a map from each replaced element to its
    // replacement, so that a boundary inside the old element follows it.
    function keepSelection(change) {
        const selection = document.getSelection();
        const saved = selection.rangeCount
            ? [selection.anchorNode, selection.anchorOffset, selection.focusNode, selection.focusOffset] : null;
        const replaced = change() || new Map();
        if (!saved)
            return;
        const anchor = replaced.get(saved[0]) || saved[0];
        const focus = replaced.get(saved[2]) || saved[2];
        if (anchor.isConnected && focus.isConnected)
            selection.setBaseAndExtent(anchor, Math.min(saved[1], maxOffset(anchor)), focus, Math.min(saved[3], maxOffset(focus)));
    }

    function maxOffset(node) {
        return node.nodeType === Node.TEXT_NODE || node.nodeType === Node.COMMENT_NODE ? node.data.length : node.childNodes.length;
    }

    function pathOf(node) {
        const path = [];
        while (node && node !== document.body) {
            path.unshift(Array.prototype.indexOf.call(node.parentNode.childNodes, node));
            node = node.parentNode;
        }
        return node ? path : null;
    }

    function nodeAt(path) {
        let node = document.body;
        for (const index of path) {
            node = node && node.childNodes[index];
        }
        return node || null;
    }

    // --- the control's own undo stack ----------------------------------------
    // Each entry is the page as it was before one gesture of the user's:
    // typing (a run of characters typed at one caret), a key that changes the
    // blocks, a paste, a drop, a cut, a command. What the program changes to
    // repair the page after a gesture joins that gesture's step, so that Undo
    // takes back the gesture whole and Redo gives the page as the gesture and
    // its repairs left it. A change the program makes of its own accord is a
    // step of its own, but not the user's (see markSaved).
    //
    // How a change is recorded: USER (the user's, made on the page), a number
    // (the program's gesture of that number: its first change begins a step,
    // the others join it), OWN or JOIN.
    const USER = 'user', OWN = 'own', JOIN = 'join';
    const JOINS_KEPT = 16;
    const undo = {
        done: [],
        undone: [],
        pending: null,       // state taken before a user edit that has not happened yet
        pendingType: null,   // the kind of that edit, as its beforeinput told it
        typing: false,       // the last step was typing and the caret has not moved away since
        typingCaret: null,
        userEdits: false,    // the user has edited the page since it was set
        serial: 0,           // steps committed since the page script started
        open: false,         // the last step takes in repairs: no undo, redo or return since
        gesture: null,       // the program's gesture whose step is the last one
        scripted: false,     // a change of this script's is under way
        joins: [],           // the page before changes that joined a step, for revoke

        state() {
            const selection = document.getSelection();
            const caret = selection && selection.rangeCount ? {
                anchor: pathOf(selection.anchorNode), anchorOffset: selection.anchorOffset,
                focus: pathOf(selection.focusNode), focusOffset: selection.focusOffset
            } : null;
            const page = takeReadyPage() || {head: document.head.innerHTML, body: document.body.innerHTML};
            return {head: page.head, body: page.body, caret: caret};
        },

        restore(state) {
            if (document.head.innerHTML !== state.head)
                document.head.innerHTML = state.head;
            document.body.innerHTML = state.body;
            const caret = state.caret;
            const anchor = caret && caret.anchor && nodeAt(caret.anchor);
            const focus = caret && caret.focus && nodeAt(caret.focus);
            if (anchor && focus)
                document.getSelection().setBaseAndExtent(anchor, Math.min(caret.anchorOffset, maxOffset(anchor)),
                    focus, Math.min(caret.focusOffset, maxOffset(focus)));
            else
                document.getSelection().removeAllRanges();
        },

        commit(before, gesture = null) {
            before.serial = ++this.serial;
            this.done.push(before);
            if (this.done.length > UNDO_LIMIT)
                this.done.shift();
            this.undone.length = 0;
            this.typing = false;
            this.open = true;
            this.gesture = gesture;
        },

        // The history goes on from the page as it is: what changes it next
        // begins a step.
        close() {
            this.pending = null;
            this.pendingType = null;
            this.typing = false;
            this.open = false;
            this.gesture = null;
        },

        // A change made by this script, recorded as `as` says. The browser's
        // own commands raise input events, whose listener takes the records:
        // the version tells whether the page changed.
        step(change, as) {
            settle();
            const before = this.state();
            const from = version;
            this.pending = null;
            this.pendingType = null;
            this.scripted = true;
            let result;
            try {
                result = change();
            } catch (error) {
                settle();
                if (version !== from) {
                    this.restore(before);
                    settle();
                }
                throw error;
            } finally {
                this.scripted = false;
            }
            if (!journal.ignoring)
                keepIdentifiersUnique();
            settle();
            if (version !== from)
                this.record(before, as);
            return result;
        },

        record(before, as) {
            const joins = as === JOIN || (typeof as === 'number' && as === this.gesture);
            if (joins && this.open) {
                this.joined(before);
                return;
            }
            // Repairs of a page no gesture has changed since it was set, undone
            // or redone are part of that page.
            if (joins)
                return;
            this.commit(before, typeof as === 'number' ? as : null);
            if (as !== OWN)
                this.userEdits = true;
        },

        // A change of the program's current script joined the open step: the
        // page before it, should the program take the script back.
        joined(before) {
            this.joins.push({script: currentScript, serial: this.serial, state: before});
            if (this.joins.length > JOINS_KEPT)
                this.joins.shift();
        },

        beforeUserEdit(inputType) {
            const continuesTyping = inputType === 'insertText' && this.typing;
            this.pending = continuesTyping ? null : this.state();
            this.pendingType = inputType;
        },

        // The input event of a new paragraph may call itself typed text: the
        // kind its beforeinput told counts.
        userEdited(inputType) {
            const type = this.pendingType || inputType;
            this.userEdits = true;
            if (this.pending)
                this.commit(this.pending);
            this.pending = null;
            this.pendingType = null;
            if (type === 'insertText')
                this.goOnTyping();
            else
                this.typing = false;
        },

        // Characters typed at the caret from now on join the last step.
        goOnTyping() {
            const selection = document.getSelection();
            this.typing = !!selection.rangeCount;
            this.typingCaret = this.typing ? [selection.focusNode, selection.focusOffset] : null;
        },

        selectionMoved() {
            const selection = document.getSelection();
            if (this.typing && !(this.typingCaret && selection.focusNode === this.typingCaret[0]
                                 && selection.focusOffset === this.typingCaret[1]))
                this.typing = false;
        },

        undo() {
            this.move(this.done, this.undone);
        },

        redo() {
            this.move(this.undone, this.done);
        },

        move(from, to) {
            settle();
            if (!from.length)
                return;
            to.push(this.state());
            this.restore(from.pop());
            this.close();
            settle();
        },

        reset() {
            this.done.length = 0;
            this.undone.length = 0;
            this.joins.length = 0;
            this.close();
            this.userEdits = false;
        }
    };

    // How the changes of the program's script now running are recorded (see
    // undo); each script that may change the page says it first.
    let recording = OWN;
    let currentScript = 0;

    listenTo('beforeinput', function (event) {
        typedAtKeptStates = event.inputType === 'insertText' && statesKeptAtCaret();
        if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
            event.preventDefault();
            event.inputType === 'historyUndo' ? undo.undo() : undo.redo();
            return;
        }
        if (keyEdit(event)) {
            event.preventDefault();
            return;
        }
        undo.beforeUserEdit(event.inputType);
    }, true);
    listenTo('compositionstart', function () {
        beforeComposition();
    }, true);
    // Typed text brings no element: the formats typed and the identifiers of
    // copied blocks are looked at, over the whole page, only after an edit
    // that brought nodes.
    listenTo('input', function (event) {
        // The browser's commands run by a script raise input events too: the script's step records them.
        if (!undo.scripted)
            undo.userEdited(event.inputType);
        keepStatesWhileTyping();
        settle();
        // Text typed where the states were asked leaves them as they were.
        if (typedAtKeptStates && kept.states && undo.typing)
            keepStatesAtCaret();
        typedAtKeptStates = false;
        if (!nodesAdded)
            return;
        nodesAdded = false;
        renameTypedFormats();
        keepIdentifiersUnique();
    }, true);

    // --- identifiers no two elements share ------------------------------------
    // A split block (Return, a paste into a paragraph, a command) is made as a
    // copy of the old one, with its translation identifier, and with a copy of
    // an anchor the caret stood at the end of. The element that held a value
    // before keeps it (a list's first part, see keepListIdsFirst); a copy
    // loses its transid, and a copied anchor becomes the plain text it holds.
    // Of elements first seen together, the first in page order keeps it.
    let holders = new WeakSet();

    function identifierOf(element) {
        return element.tagName === 'A' && element.getAttribute('name')
            ? 'anchor ' + element.getAttribute('name') : 'transid ' + element.getAttribute('transid');
    }

    function unwrap(element) {
        const parent = element.parentNode;
        while (element.firstChild)
            parent.insertBefore(element.firstChild, element);
        element.remove();
        return parent;
    }

    // A list or note split in parts (Return in an empty item) keeps its id on
    // the part with its first item, the first in page order, whichever part
    // the browser made anew.
    function keepListIdsFirst(elements, owners) {
        const firstParts = new Map();
        for (const element of elements) {
            if (LIST_TAGS.has(element.tagName) && !firstParts.has(identifierOf(element)))
                firstParts.set(identifierOf(element), element);
        }
        for (const [key, first] of firstParts) {
            if (LIST_TAGS.has(owners.get(key).tagName))
                owners.set(key, first);
        }
    }

    function keepIdentifiersUnique(claimOnly) {
        if (!document.body)
            return;
        const elements = Array.from(document.body.querySelectorAll('[transid]:not([transid=""]), a[name]:not([name=""])'));
        const owners = new Map();
        for (const claimed of [true, false]) {
            for (const element of elements) {
                const key = identifierOf(element);
                if (holders.has(element) === claimed && !owners.has(key))
                    owners.set(key, element);
            }
        }
        keepListIdsFirst(elements, owners);
        const copies = elements.filter(element => owners.get(identifierOf(element)) !== element);
        if (copies.length && !claimOnly) {
            keepSelection(function () {
                const replaced = new Map();
                for (const copy of copies) {
                    if (identifierOf(copy).startsWith('anchor '))
                        replaced.set(copy, unwrap(copy));
                    else
                        copy.removeAttribute('transid');
                }
                return replaced;
            });
        }
        for (const owner of owners.values())
            holders.add(owner);
    }

    // --- journal -------------------------------------------------------------
    const operations = {
        create(op) {
            const node = op.type === 1 ? document.createElement(op.tag) : document.createTextNode(op.text);
            register(node, op.id);
            journal.known.add(node);
        },
        append(op) { nodeOf(op.parent).appendChild(nodeOf(op.node)); },
        insert(op) { nodeOf(op.parent).insertBefore(nodeOf(op.node), nodeOf(op.before)); },
        remove(op) { nodeOf(op.node).remove(); },
        setAttribute(op) { nodeOf(op.node).setAttribute(op.name, op.value); },
        removeAttribute(op) { nodeOf(op.node).removeAttribute(op.name); },
        setText(op) { nodeOf(op.node).data = op.text; }
    };

    // Applies the mirror's changes, made against the page's current version,
    // recorded as the script says (see undo). The mirror has them already:
    // they are not noted.
    function push(changes) {
        settle();
        if (changes.version !== version || journal.synced !== version)
            return {applied: false, version: version};
        journal.ignoring = true;
        try {
            undo.step(function () {
                for (const op of changes.ops) {
                    const apply = operations[op.op];
                    if (!apply)
                        throw new Error('Unknown journal entry "' + op.op + '".');
                    apply(op);
                }
            }, recording);
        } catch (error) {
            journal.reset();
            throw error;
        } finally {
            journal.ignoring = false;
        }
        journal.synced = version;
        journal.offers = [];
        nextId = Math.max(nextId, changes.nextId);
        // What the program built holds its identifiers: a later copy does not.
        keepIdentifiersUnique(true);
        countSelection();
        return {applied: true, version: version, selection: selectionInfo(), selVersion: selVersion,
            commands: commandStates()};
    }

    // --- pasting -------------------------------------------------------------
    function isBlock(node) {
        return node.nodeType === Node.ELEMENT_NODE && BLOCK_TAGS.has(node.tagName);
    }

    function blockOf(node) {
        while (node && !isBlock(node))
            node = node.parentNode;
        return node;
    }

    // A line break alone is what holds an empty block open.
    function isEmptyBlock(element) {
        return !element.textContent.length && !element.querySelector('img,table,hr')
            && element.querySelectorAll('br').length <= 1;
    }

    // Nothing goes into the text of a link within the book: what would, goes
    // beside it.
    function outsideLocalLinks(range) {
        const startLink = closest(range.startContainer, ['A']);
        const endLink = closest(range.endContainer, ['A']);
        if (startLink && isLocalLink(startLink))
            range.setStartAfter(startLink);
        if (endLink && isLocalLink(endLink)) {
            if (endLink === startLink)
                range.collapse(true);
            else
                range.setEndBefore(endLink);
        }
    }

    // Puts the HTML text in place of the range, as the user would paste it:
    // the range goes as keys take it (see clearSelection); items pasted into
    // an item become items there (see pasteItems); blocks split the
    // paragraph or heading they land in (what follows them in the title
    // becomes a paragraph: the title stays one), except a paragraph that
    // pairs with its translations (see pasteIntoPaired); the caret ends up
    // inside the block that holds the end of what was pasted.
    function pasteHtml(range, html) {
        outsideLocalLinks(range);
        range = clearSelection(range, true);
        const fragment = range.createContextualFragment(html);
        const item = closest(range.startContainer, ['LI', 'DD']);
        if (item && pasteItems(range, item, fragment))
            return boundaries(currentRange());
        if (item)
            spaceBlocks(fragment);
        else
            wrapLooseItems(fragment);
        const hasBlocks = Array.prototype.some.call(fragment.childNodes, isBlock);
        let last = fragment.lastChild;
        const block = blockOf(range.startContainer);
        if (hasBlocks && block && isPaired(block) && !atEdge(block, range.startContainer, range.startOffset, true)
            && !atEdge(block, range.startContainer, range.startOffset, false)) {
            last = pasteIntoPaired(range, block, fragment);
        } else if (hasBlocks && block && /^(P|H[1-6])$/.test(block.tagName) && block.parentNode) {
            const tail = document.createRange();
            tail.setStart(range.startContainer, range.startOffset);
            tail.setEndAfter(block.lastChild || block);
            if (block.lastChild) {
                const rest = block.tagName === 'H1' ? document.createElement('p') : block.cloneNode(false);
                rest.appendChild(tail.extractContents());
                block.after(rest);
                if (isEmptyBlock(rest))
                    rest.remove();
            }
            block.after(fragment);
            if (isEmptyBlock(block))
                block.remove();
        } else {
            range.insertNode(fragment);
        }
        if (last && last.isConnected)
            caretAtEndOf(last);
        const caret = currentRange();
        return caret ? boundaries(caret) : null;
    }

    // After a pasted block the caret goes to its end, where typing goes on.
    function caretAtEndOf(node) {
        const point = isBlock(node) ? edgePoint(node, false) : null;
        if (point)
            caretAt(point);
        else
            caretAfter(node);
    }

    const ITEM_TAGS = new Set(['LI', 'DD']);

    function isPaired(block) {
        return block.tagName === 'P' && !block.getAttribute('title') && !!block.getAttribute('transid');
    }

    // Items (or whole lists, or a note's paragraphs) pasted into an item of a
    // list or a note become items there, of its kind, between the item's
    // text before the caret and after it; only when every block pasted is
    // one. False for anything else.
    function pasteItems(range, item, fragment) {
        const nodes = Array.from(fragment.childNodes).filter(node => node.nodeType !== Node.TEXT_NODE || node.data.trim());
        const items = nodes.flatMap(node => (LIST_TAGS.has(node.tagName) ? Array.from(node.childNodes) : [node]))
            .filter(node => node.nodeType !== Node.TEXT_NODE || node.data.trim());
        if (!items.length || !items.every(node => ITEM_TAGS.has(node.tagName)))
            return false;
        const tail = document.createRange();
        tail.setStart(range.startContainer, range.startOffset);
        tail.setEnd(item, item.childNodes.length);
        const rest = item.cloneNode(false);
        rest.appendChild(tail.extractContents());
        item.after(...items, rest);
        const placed = items.map(node => (node.tagName === item.tagName ? node : renameElement(node, item.tagName)));
        for (const part of [item, rest]) {
            removeEmptyFormats(part);
            if (isEmptyBlock(part))
                part.remove();
        }
        caretAtEndOf(placed[placed.length - 1]);
        return true;
    }

    // Blocks that go into an item are read as its text: a blank keeps the
    // text of one apart from the next.
    function spaceBlocks(fragment) {
        for (const node of Array.from(fragment.childNodes)) {
            const next = node.nextSibling;
            if (isBlock(node) && next && isBlock(next))
                node.after(document.createTextNode(' '));
        }
    }

    // Blocks pasted inside a paragraph that pairs with its translations leave
    // it whole: the first pasted paragraph's text joins its text at the
    // caret, what else was pasted follows it. Returns the last node pasted.
    function pasteIntoPaired(range, block, fragment) {
        const first = fragment.firstChild;
        let last = fragment.lastChild;
        if (first && first.tagName === 'P' && !first.getAttribute('title')) {
            const text = document.createDocumentFragment();
            while (first.firstChild)
                text.appendChild(first.firstChild);
            first.remove();
            if (first === last)
                last = text.lastChild;
            range.insertNode(text);
        }
        block.after(fragment);
        return last;
    }

    // Items copied out of a list stand in a list of their own.
    function wrapLooseItems(fragment) {
        let list = null;
        for (const node of Array.from(fragment.childNodes)) {
            if (node.nodeType === Node.ELEMENT_NODE && node.tagName === 'LI') {
                if (!list) {
                    list = document.createElement('ul');
                    node.before(list);
                }
                list.appendChild(node);
            } else if (node.nodeType !== Node.TEXT_NODE || node.data.trim()) {
                list = null;
            }
        }
    }

    function setRangeText(range, text) {
        outsideLocalLinks(range);
        insertTextAt(clearSelection(range, true), text);
        return boundaries(currentRange());
    }

    function rangeHtml(range) {
        const holder = document.createElement('div');
        holder.appendChild(range.cloneContents());
        return holder.innerHTML;
    }

    // --- commands done on the page's DOM ------------------------------------
    function editable() {
        return document.designMode === 'on';
    }

    function closest(node, tags) {
        for (; node && node !== document.body; node = node.parentNode) {
            if (node.nodeType === Node.ELEMENT_NODE && tags.includes(node.tagName))
                return node;
        }
        return null;
    }

    function selectedCell() {
        const range = currentRange();
        return range ? closest(range.startContainer, ['TD', 'TH']) : null;
    }

    function rowsOf(table) {
        return Array.from(table.rows);
    }

    function newCellLike(cell) {
        const created = document.createElement(cell ? cell.localName : 'td');
        if (cell && cell.hasAttribute('class'))
            created.setAttribute('class', cell.getAttribute('class'));
        return created;
    }

    // A new row above the row at the selection, with as many cells.
    function insertRow(cell) {
        const row = cell.parentNode;
        const created = document.createElement('tr');
        for (const model of Array.from(row.cells))
            created.appendChild(newCellLike(model));
        row.before(created);
    }

    function removeEmptyTable(table) {
        if (!table.rows.length)
            table.remove();
    }

    function deleteRow(cell) {
        const row = cell.parentNode;
        const table = row.closest('table');
        const index = cell.cellIndex;
        const next = row.nextElementSibling || row.previousElementSibling;
        row.remove();
        removeEmptyTable(table);
        placeCaret(next && next.cells.length ? next.cells[Math.min(index, next.cells.length - 1)] : null, table);
    }

    // A new cell left of the selection's column in every row that reaches it.
    function insertColumn(cell) {
        const index = cell.cellIndex;
        for (const row of rowsOf(cell.closest('table'))) {
            const cells = row.cells;
            if (index < cells.length)
                cells[index].before(newCellLike(cells[index]));
            else if (index === cells.length)
                row.appendChild(newCellLike(cells[cells.length - 1]));
        }
    }

    function deleteColumn(cell) {
        const index = cell.cellIndex;
        const row = cell.parentNode;
        const table = row.closest('table');
        for (const each of rowsOf(table)) {
            if (index < each.cells.length)
                each.cells[index].remove();
            if (!each.cells.length)
                each.remove();
        }
        removeEmptyTable(table);
        const cells = row.isConnected ? row.cells : [];
        placeCaret(cells.length ? cells[Math.min(index, cells.length - 1)] : null, table);
    }

    function placeCaret(cell, table) {
        const range = document.createRange();
        if (cell) {
            range.selectNodeContents(cell);
            range.collapse(true);
        } else if (table.isConnected) {
            range.selectNodeContents(table.rows[0].cells[0]);
            range.collapse(true);
        } else {
            return;
        }
        select(range);
    }

    function tableCommand(action) {
        return function () {
            const cell = selectedCell();
            if (!cell)
                throw new Error('The selection is not in a table cell.');
            action(cell);
        };
    }

    // The element that holds the text at the node, as a block format sees it.
    function textBlockOf(node) {
        for (; node && node !== document.documentElement; node = node.parentNode) {
            if (node.nodeType !== Node.ELEMENT_NODE)
                continue;
            if (TEXT_BLOCKS.has(node.tagName))
                return node;
            if (BLOCK_HOSTS.has(node.tagName) || BLOCK_TAGS.has(node.tagName))
                return null;
        }
        return null;
    }

    function blockFormat() {
        const range = currentRange();
        const block = range ? textBlockOf(range.startContainer.nodeType === Node.ELEMENT_NODE
            && range.startContainer.childNodes[range.startOffset] || range.startContainer) : null;
        if (!block)
            return 'Normal';
        for (const name in FORMAT_TAGS) {
            if (FORMAT_TAGS[name] === block.localName)
                return name;
        }
        return 'Normal';
    }

    // The blocks the selection touches, in page order. Inline content standing
    // directly in one of the hosts is first wrapped in a paragraph of its own.
    function selectedBlocks(hosts) {
        const range = currentRange();
        if (!range)
            return [];
        const blocks = [];
        const add = function (node) {
            let block = textBlockOf(node);
            if (!block)
                block = wrapInlineRun(node, hosts);
            if (block && !blocks.includes(block))
                blocks.push(block);
        };
        const start = range.startContainer.nodeType === Node.ELEMENT_NODE
            ? range.startContainer.childNodes[range.startOffset] || range.startContainer : range.startContainer;
        add(start);
        if (!range.collapsed) {
            const walker = document.createTreeWalker(range.commonAncestorContainer, NodeFilter.SHOW_TEXT);
            for (let text = walker.nextNode(); text; text = walker.nextNode()) {
                if (range.intersectsNode(text))
                    add(text);
            }
        }
        return blocks;
    }

    function wrapInlineRun(node, hosts) {
        while (node.parentNode && !isBlock(node.parentNode))
            node = node.parentNode;
        if (!node.parentNode || isBlock(node) || !hosts.has(node.parentNode.tagName))
            return null;
        let first = node;
        while (first.previousSibling && !isBlock(first.previousSibling))
            first = first.previousSibling;
        let last = node;
        while (last.nextSibling && !isBlock(last.nextSibling))
            last = last.nextSibling;
        const paragraph = document.createElement('p');
        first.before(paragraph);
        for (let moving = first, stop = last.nextSibling; moving !== stop;) {
            const following = moving.nextSibling;
            paragraph.appendChild(moving);
            moving = following;
        }
        return paragraph;
    }

    // Takes an item out of its list (or a definition out of its DL), splitting
    // the list around it; returns the new element that holds the item's content.
    function liftItem(item, tag) {
        const list = item.parentNode;
        const created = document.createElement(tag);
        const following = [];
        for (let sibling = item.nextSibling; sibling; sibling = sibling.nextSibling)
            following.push(sibling);
        if (following.length) {
            const rest = list.cloneNode(false);
            following.forEach(node => rest.appendChild(node));
            list.after(rest);
        }
        list.after(created);
        while (item.firstChild)
            created.appendChild(item.firstChild);
        item.remove();
        if (!list.hasChildNodes())
            list.remove();
        return created;
    }

    function renameBlock(block, tag) {
        const created = document.createElement(tag);
        block.before(created);
        while (block.firstChild)
            created.appendChild(block.firstChild);
        block.remove();
        return created;
    }

    function toDefinition(block) {
        const dd = block.tagName === 'LI' || block.tagName === 'DT' ? liftItem(block, 'p') : block;
        const definition = renameBlock(dd, 'dd');
        const before = definition.previousSibling;
        const after = definition.nextSibling;
        if (before && before.tagName === 'DL') {
            before.appendChild(definition);
        } else if (after && after.tagName === 'DL') {
            after.insertBefore(definition, after.firstChild);
        } else {
            const list = document.createElement('dl');
            definition.before(list);
            list.appendChild(definition);
        }
        return definition;
    }

    function setBlockFormat(name) {
        const tag = FORMAT_TAGS[name];
        if (!tag)
            throw new Error('Unknown block format "' + name + '".');
        keepSelection(function () {
            const replaced = new Map();
            for (const block of selectedBlocks(BLOCK_HOSTS)) {
                if (block.localName === tag)
                    continue;
                const inList = ['LI', 'DD', 'DT'].includes(block.tagName) && block.parentNode
                    && ['UL', 'OL', 'DL'].includes(block.parentNode.tagName);
                let created;
                if (tag === 'dd' || tag === 'dt')
                    created = tag === 'dd' ? toDefinition(block) : renameBlock(block, 'dt');
                else
                    created = inList ? liftItem(block, tag) : renameBlock(block, tag);
                replaced.set(block, created);
            }
            return replaced;
        });
    }

    // Native formatting commands give B and I; the editor's forms are STRONG and EM.
    function renameAll(from, to) {
        keepSelection(function () {
            const replaced = new Map();
            for (const element of Array.from(document.body.getElementsByTagName(from)))
                replaced.set(element, renameElement(element, to));
            return replaced;
        });
    }

    function renameElement(element, tag) {
        const created = document.createElement(tag);
        for (const attribute of Array.from(element.attributes))
            created.setAttribute(attribute.name, attribute.value);
        element.before(created);
        while (element.firstChild)
            created.appendChild(element.firstChild);
        element.remove();
        return created;
    }

    // At a caret the browser only sets the style of what is typed next, and
    // setting the selection again would drop it; typing renames the elements.
    function nativeFormat(command, rename) {
        return function (value) {
            if (typeof value === 'boolean' && value === document.queryCommandState(command))
                return;
            const atCaret = currentRange().collapsed;
            document.execCommand(command);
            if (rename && !atCaret)
                renameAll(rename[0], rename[1]);
        };
    }

    function renameTypedFormats() {
        if (document.body && document.body.querySelector('b,i')) {
            renameAll('b', 'strong');
            renameAll('i', 'em');
        }
    }

    // The browser's list commands put the caret at the start of the item and
    // make no list of a note's paragraph: the note's paragraphs become plain
    // ones first, and the selection goes back to the text it stood in (the
    // command moves the text into new nodes; the text itself stays).
    function listCommand(command) {
        return function () {
            const selection = document.getSelection();
            const saved = selection.rangeCount
                ? [textPlace(selection.anchorNode, selection.anchorOffset), textPlace(selection.focusNode, selection.focusOffset)]
                : null;
            const lifted = [];
            for (const block of selectedBlocks(BLOCK_HOSTS)) {
                if (['DD', 'DT'].includes(block.tagName) && block.parentNode && block.parentNode.tagName === 'DL')
                    lifted.push(liftItem(block, 'p'));
            }
            if (lifted.length)
                select(rangeOver(lifted));
            document.execCommand(command);
            tidyLists();
            if (!saved)
                return;
            const anchor = pointAtTextPlace(saved[0]);
            const focus = pointAtTextPlace(saved[1]);
            if (anchor && focus)
                selection.setBaseAndExtent(anchor[0], anchor[1], focus[0], focus[1]);
        };
    }

    // A point as the page's text places it: the characters before it and,
    // where it stands at the start of a block, which of the blocks that start
    // after those characters holds it. Blocks without text (the paragraph
    // Return just made) and the block after them all start there.
    function textPlace(node, offset) {
        const place = {count: textOffset(node, offset)};
        const block = textBlockOf(node);
        if (block && textOffset(block, 0) === place.count)
            place.block = blocksStartingAt(place.count).indexOf(block);
        return place;
    }

    function blocksStartingAt(count) {
        return Array.from(document.body.querySelectorAll(Array.from(TEXT_BLOCKS).join(',')))
            .filter(block => textOffset(block, 0) === count);
    }

    // The point of a place, in the block it named when that is still there.
    function pointAtTextPlace(place) {
        const block = place.block === undefined ? null : blocksStartingAt(place.count)[place.block];
        if (!block)
            return pointAtTextOffset(place.count);
        const walker = document.createTreeWalker(block, NodeFilter.SHOW_TEXT);
        const text = walker.nextNode();
        return text ? [text, 0] : [block, 0];
    }

    // The number of characters of the page's text before the point.
    function textOffset(node, offset) {
        const range = document.createRange();
        range.setStart(document.body, 0);
        range.setEnd(node, offset);
        return range.toString().length;
    }

    // The point in a text node after that many characters of the page's text.
    function pointAtTextOffset(count) {
        const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        let last = null;
        for (let text = walker.nextNode(); text; text = walker.nextNode()) {
            if (count <= text.data.length)
                return [text, count];
            count -= text.data.length;
            last = text;
        }
        return last ? [last, last.data.length] : null;
    }

    function rangeOver(blocks) {
        const range = document.createRange();
        range.setStart(blocks[0], 0);
        range.setEnd(blocks[blocks.length - 1], blocks[blocks.length - 1].childNodes.length);
        return range;
    }

    // Formatting elements that a command emptied.
    function removeEmptyFormats(within = document.body) {
        for (const element of Array.from(within.querySelectorAll('strong,em,u,b,i,font,span'))) {
            if (!element.textContent && !element.querySelector('img,br,table'))
                element.remove();
        }
    }

    // The browser nests a new list in the paragraph it came from, and leaves
    // the items of a list it ends as loose text; a list stands between
    // paragraphs instead, and its items become paragraphs.
    function tidyLists() {
        keepSelection(function () {
            selectedBlocks(new Set(['BODY']));
            for (const list of Array.from(document.body.querySelectorAll('p > ul, p > ol'))) {
                const paragraph = list.parentNode;
                const after = paragraph.cloneNode(false);
                while (list.nextSibling)
                    after.appendChild(list.nextSibling);
                paragraph.after(list);
                list.after(after);
                for (const part of [paragraph, after]) {
                    if (!part.hasChildNodes())
                        part.remove();
                }
            }
        });
    }

    // At a bare caret the browser's removeFormat does nothing: there the
    // formats end for what is typed next.
    function removeFormat() {
        if (!currentRange().collapsed) {
            document.execCommand('removeFormat');
            removeEmptyFormats();
            return;
        }
        for (const format of ['bold', 'italic']) {
            if (document.queryCommandState(format))
                document.execCommand(format);
        }
    }

    // Underline is the paragraph header (U); a link's own underline is not.
    function underlined() {
        const start = currentRange().startContainer;
        return closest(start, ['U']) !== null || (document.queryCommandState('underline') && closest(start, ['A']) === null);
    }

    // Commands by number: run(value) changes the page; state names the
    // browser's latched state where the command has one, latched() answers in
    // its place where the browser's answer is not ours; available() tells
    // whether it applies at the selection; readOnly ones work in browse mode.
    const inRange = () => currentRange() !== null;
    const hasText = () => inRange() && !currentRange().collapsed;
    const inCell = () => selectedCell() !== null;
    const COMMANDS = {
        5000: {run: nativeFormat('bold', ['b', 'strong']), state: 'bold'},
        5002: {available: hasText, readOnly: true},
        5003: {available: hasText},
        5006: {run: tableCommand(deleteColumn), available: inCell},
        5007: {run: tableCommand(deleteRow), available: inCell},
        5011: {value: blockFormat, available: inRange},
        5020: {run: tableCommand(insertColumn), available: inCell},
        5021: {run: tableCommand(insertRow), available: inCell},
        5023: {run: nativeFormat('italic', ['i', 'em']), state: 'italic'},
        5030: {run: listCommand('insertOrderedList'), state: 'insertOrderedList'},
        5032: {available: inRange},
        5034: {run: removeFormat, available: inRange},
        5043: {run: setBlockFormat, available: inRange},
        5048: {run: nativeFormat('underline'), state: 'underline', latched: underlined},
        5051: {run: listCommand('insertUnorderedList'), state: 'insertUnorderedList'}
    };

    const STATUS_UNSUPPORTED = 0, STATUS_DISABLED = 1, STATUS_AVAILABLE = 3, STATUS_LATCHED = 7;

    function status(number) {
        if (number === 5049)
            return undo.done.length && editable() ? STATUS_AVAILABLE : STATUS_DISABLED;
        if (number === 5033)
            return undo.undone.length && editable() ? STATUS_AVAILABLE : STATUS_DISABLED;
        const command = COMMANDS[number];
        if (!command)
            return STATUS_UNSUPPORTED;
        if (!(editable() || command.readOnly) || !inRange())
            return STATUS_DISABLED;
        if (command.state)
            return (command.latched ? command.latched() : document.queryCommandState(command.state))
                ? STATUS_LATCHED : STATUS_AVAILABLE;
        return command.available() ? STATUS_AVAILABLE : STATUS_DISABLED;
    }

    // What a display-changed pass and the save question ask of the page
    // besides its nodes: sent with every pull and push, so that they need no
    // call of their own.
    // Undo and redo are asked anew each time (see commandStates).
    const KEPT_NUMBERS = Object.keys(COMMANDS).map(Number);

    // The browser's answers cost more than the rest of a notice, and they
    // hold while the caret stays put or only text is typed at it: they are
    // kept for the caret they were asked at, and follow it as it types,
    // until a command, a change of the page other than typed text, an edit
    // other than typing, the caret moved other than by typing or the editing
    // mode may have changed them. The first key after the caret was placed
    // asks the browser nothing before its frame.
    function keepStatesWhileTyping() {
        if (!undo.typing)
            forgetStates();
    }

    // The user's text typed where the kept states were asked.
    let typedAtKeptStates = false;

    function statesKeptAtCaret() {
        const range = currentRange();
        return !!(kept.states && range && range.collapsed && range.startContainer === kept.at
                  && range.startOffset === kept.offset);
    }

    function keepStatesAtCaret() {
        const range = currentRange();
        kept.at = range && range.collapsed ? range.startContainer : null;
        kept.offset = range ? range.startOffset : 0;
    }

    // Written as JSON text, as a pull is: an object of numbered states built
    // for each reply only to be stringified was the largest garbage of a key.
    function commandStates() {
        if (!statesKeptAtCaret()) {
            kept.states = '';
            for (const number of KEPT_NUMBERS)
                kept.states += ',"' + number + '":' + status(number);
            kept.blockFormat = inRange() ? blockFormat() : '';
            keepStatesAtCaret();
        }
        // Undo and redo follow every step.
        return new Raw('{"states":{"5049":' + status(5049) + ',"5033":' + status(5033) + kept.states
            + '},"blockFormat":' + quote(kept.blockFormat) + ',"changed":' + changed + ',"keys":' + keysToCheck + '}');
    }

    function execute(number, value) {
        forgetStates();
        if (number === 5049 || number === 5033) {
            number === 5049 ? undo.undo() : undo.redo();
            return null;
        }
        const command = COMMANDS[number];
        if (!command)
            throw new Error('Command ' + number + ' is not supported.');
        if (status(number) === STATUS_DISABLED)
            throw new Error('Command ' + number + ' is not available here.');
        if (command.value)
            return command.value();
        if (!command.run)
            throw new Error('Command ' + number + ' is carried out by the control.');
        undo.step(() => keepTranslationIds(() => command.run(value)), recording);
        return null;
    }

    // --- translation ids --------------------------------------------------------
    // A block made into a list or a note, or back, keeps the id that pairs it
    // with its translations: an id a command took off the page goes to the
    // block that now carries the start of its text (the list, the note, or
    // the first paragraph made of them). A list or note that the block joined
    // keeps its own id: the block's items leave it for a list or note of
    // their own, which takes the block's id.
    const TRANSID_CARRIERS = new Set(['P', 'UL', 'OL', 'DL']);

    // The carrier's items that hold text of the range, in a carrier of their
    // own placed where they stood; the items before and after stay apart.
    function splitOut(carrier, start, end) {
        const items = Array.from(carrier.children);
        const holds = item => {
            const from = textOffset(item, 0);
            return from < end && from + item.textContent.length > start;
        };
        const first = items.findIndex(holds);
        if (first < 0 || ![...items].reverse().some(holds))
            return null;
        const last = items.length - 1 - [...items].reverse().findIndex(holds);
        const own = carrier.cloneNode(false);
        own.removeAttribute('transid');
        items.slice(first, last + 1).forEach(item => own.appendChild(item));
        if (first === 0) {
            carrier.before(own);
        } else {
            carrier.after(own);
            if (last < items.length - 1) {
                const rest = carrier.cloneNode(false);
                rest.removeAttribute('transid');
                items.slice(last + 1).forEach(item => rest.appendChild(item));
                own.after(rest);
            }
        }
        return own;
    }

    function transIdCarrier(node) {
        for (; node && node !== document.body; node = node.parentNode) {
            if (node.nodeType === Node.ELEMENT_NODE && TRANSID_CARRIERS.has(node.tagName) && !node.getAttribute('title'))
                return node;
        }
        return null;
    }

    function keepTranslationIds(change) {
        const before = Array.from(document.body.querySelectorAll('[transid]'))
            .filter(element => TRANSID_CARRIERS.has(element.tagName) && element.textContent.length)
            .map(element => ({id: element.getAttribute('transid'), offset: textOffset(element, 0),
                length: element.textContent.length}));
        const text = document.body.textContent;
        const result = change();
        const present = new Set(Array.from(document.body.querySelectorAll('[transid]'), element => element.getAttribute('transid')));
        // Blocks made one list or note together: each block's items that
        // another's id took go into a list or note of their own with its id.
        for (const lost of before.filter(block => !present.has(block.id))) {
            const point = pointAtTextOffset(lost.offset + 1);
            let carrier = point && transIdCarrier(point[0]);
            if (carrier && carrier.hasAttribute('transid') && carrier.tagName !== 'P') {
                const joined = carrier;
                keepSelection(() => { carrier = splitOut(joined, lost.offset, lost.offset + lost.length); });
            }
            if (carrier && !carrier.hasAttribute('transid'))
                carrier.setAttribute('transid', lost.id);
        }
        // Only where the text stayed does a place in it still name the block's start.
        if (document.body.textContent === text) {
            for (const block of before.filter(block => present.has(block.id)))
                keepIdWithFirstPart(block);
        }
        return result;
    }

    // A list or note the command split keeps its id on the part that holds
    // its first item (the start of its text); the other parts lose the
    // copies the split gave them.
    function keepIdWithFirstPart(block) {
        const point = pointAtTextOffset(block.offset + 1);
        const first = point && transIdCarrier(point[0]);
        if (!first || (first.hasAttribute('transid') && first.getAttribute('transid') !== block.id))
            return;
        for (const part of document.body.querySelectorAll('[transid]')) {
            const start = textOffset(part, 0);
            if (part !== first && part.getAttribute('transid') === block.id && start >= block.offset
                && start < block.offset + block.length)
                part.removeAttribute('transid');
        }
        first.setAttribute('transid', block.id);
    }

    // --- scripts the program gave up on -----------------------------------------
    // The program reports a script that the page left unanswered too long as
    // failed, while the page, busy, may still run it. Each script tells its
    // number as it starts; once the page answers again, what was changed
    // since the first of those the program gave up on is taken back: the
    // steps begun since, and the changes that joined a step.
    const begun = new Map();    // script number -> undo serial as it started
    const BEGUN_KEPT = 64;

    function began(number) {
        currentScript = number;
        begun.set(number, undo.serial);
        if (begun.size > BEGUN_KEPT)
            begun.delete(begun.keys().next().value);
    }

    function revoke(numbers) {
        const given = numbers.filter(number => begun.has(number));
        if (!given.length)
            return {revoked: 0};
        const since = Math.min(...given.map(number => begun.get(number)));
        const firstScript = Math.min(...given);
        let first = undo.done.findIndex(entry => entry.serial > since);
        let back = first < 0 ? null : undo.done[first];
        let steps = first < 0 ? 0 : undo.done.length - first;
        // A change that joined a step comes before the steps begun after it.
        const join = undo.joins.find(made => made.script >= firstScript);
        if (join && (first < 0 || join.serial < undo.done[first].serial)) {
            back = join.state;
            first = undo.done.findIndex(entry => entry.serial > join.serial);
            steps = 1 + (first < 0 ? 0 : undo.done.length - first);
        }
        if (!back)
            return {revoked: 0};
        settle();
        undo.restore(back);
        if (first >= 0)
            undo.done.length = first;
        undo.undone.length = 0;
        undo.joins.length = 0;
        undo.close();
        settle();
        forgetStates();
        return {revoked: steps};
    }

    // --- a state to go back to --------------------------------------------------
    // The program keeps the page's state before a command and goes back to it,
    // undo history included, when it refuses what the command made.
    let keptState = null;
    let keptNumber = 0;
    // The state kept before keys the program has not checked yet (see keyEdit).
    let keysToCheck = 0;

    // A command's state takes the place of one kept before keys.
    function keepState() {
        keysToCheck = 0;
        settle();
        keptState = {number: ++keptNumber, page: undo.state(), done: undo.done.slice(), undone: undo.undone.slice(),
            open: undo.open, gesture: undo.gesture, changed: changed};
        return {kept: keptState.number};
    }

    // The state left is kept in its place, so that the program can come
    // back to it.
    function returnToState(number) {
        const state = keptState;
        if (!state || state.number !== number)
            throw new Error('The page state to go back to is gone.');
        const left = keepState();
        settle();
        undo.restore(state.page);
        undo.done.splice(0, undo.done.length, ...state.done);
        undo.undone.splice(0, undo.undone.length, ...state.undone);
        undo.close();
        undo.open = state.open;
        undo.gesture = state.gesture;
        settle();
        changed = state.changed;
        forgetStates();
        return left;
    }

    // --- keys that change the blocks -------------------------------------------
    // Return, Backspace and Delete at a block's edge, and text typed over a
    // selection that reaches into another block, are done here on the nodes,
    // so that the topic keeps its shapes: the title stays one title, and a
    // title, note, list, table or picture never takes in the block beside it,
    // nor do two blocks that pair with translations become one. The browser
    // is left the rest of Return; what is done here and there, the program
    // checks as it checks a command: the page before the first such key is
    // kept until the program has seen the page after it.
    function awaitCheck() {
        if (!keysToCheck || !keptState || keptState.number !== keysToCheck)
            keysToCheck = keepState().kept;
    }

    function keysChecked(number) {
        if (keysToCheck !== number)
            return;
        keysToCheck = 0;
        keptState = null;
    }

    // Where text is typed: the title, a paragraph, an item of a list or a
    // note, a cell, a caption; a picture or table paragraph itself.
    const UNIT_TAGS = new Set(['H1', 'P', 'LI', 'DD', 'DT', 'TD', 'TH']);
    const LIST_TAGS = new Set(['UL', 'OL', 'DL']);

    function isCaption(node) {
        return node.nodeType === Node.ELEMENT_NODE && node.tagName === 'EM' && !!node.getAttribute('title');
    }

    function isLocalLink(node) {
        return node.nodeType === Node.ELEMENT_NODE && node.tagName === 'A' && node.getAttribute('target') === 'local';
    }

    function unitOf(node) {
        for (; node && node !== document.body; node = node.parentNode) {
            if (node.nodeType === Node.ELEMENT_NODE && (UNIT_TAGS.has(node.tagName) || isCaption(node)))
                return node;
        }
        return null;
    }

    // A note's first item made of bold text alone is its title.
    function isNoteTitle(item) {
        return item.tagName === 'DD' && item.parentNode.tagName === 'DL' && item === item.parentNode.firstElementChild
            && item.childNodes.length === 1 && item.firstChild.nodeType === Node.ELEMENT_NODE
            && item.firstChild.tagName === 'STRONG';
    }

    function kindOf(unit) {
        if (!unit)
            return 'none';
        if (isCaption(unit))
            return 'caption';
        switch (unit.tagName) {
        case 'H1': return 'title';
        case 'TD': case 'TH': return 'cell';
        case 'P': return unit.getAttribute('title') ? 'object' : 'paragraph';
        case 'DD': return isNoteTitle(unit) ? 'noteTitle' : 'item';
        case 'LI': return 'item';
        default: return 'other';
        }
    }

    function isEmptyUnit(unit) {
        return !unit.textContent.length && !unit.querySelector('img,table');
    }

    // Whether nothing shown lies between the point and the unit's start (end).
    function atEdge(unit, node, offset, start) {
        const range = document.createRange();
        if (start) {
            range.setStart(unit, 0);
            range.setEnd(node, offset);
        } else {
            range.setStart(node, offset);
            range.setEnd(unit, unit.childNodes.length);
        }
        return !range.toString().length && !range.cloneContents().querySelector('img,table');
    }

    // The unit before (after) the unit in its list, note or page: the
    // title, a paragraph, a list's or note's last (first) item, a picture or
    // a table. None beside a cell's or a caption's edge, nor past a page's.
    function neighbour(unit, before) {
        if (['cell', 'caption', 'none'].includes(kindOf(unit)))
            return null;
        for (let node = unit; node && node !== document.body; node = node.parentNode) {
            let sibling = before ? node.previousSibling : node.nextSibling;
            while (sibling && sibling.nodeType !== Node.ELEMENT_NODE && !sibling.textContent.trim())
                sibling = before ? sibling.previousSibling : sibling.nextSibling;
            if (sibling) {
                if (sibling.nodeType !== Node.ELEMENT_NODE)
                    return null;
                if (LIST_TAGS.has(sibling.tagName))
                    return (before ? sibling.lastElementChild : sibling.firstElementChild) || sibling;
                return sibling;
            }
            if (!node.parentNode || !LIST_TAGS.has(node.parentNode.tagName))
                return null;
        }
        return null;
    }

    // Blocks of one kind side by side in one list, note or page may become
    // one; two paragraphs that both pair with a translation may not.
    function joinable(first, second) {
        const kind = kindOf(first);
        if (kind !== kindOf(second) || first.parentNode !== second.parentNode)
            return false;
        if (kind === 'paragraph')
            return !(first.getAttribute('transid') && second.getAttribute('transid'));
        return kind === 'item';
    }

    // A note keeps a paragraph under its title.
    function removable(unit) {
        const kind = kindOf(unit);
        if (kind === 'paragraph')
            return true;
        if (kind !== 'item')
            return false;
        const items = Array.from(unit.parentNode.children);
        return !(unit.tagName === 'DD' && items.length === 2 && isNoteTitle(items[0]));
    }

    function removeUnit(unit) {
        const parent = unit.parentNode;
        unit.remove();
        if (LIST_TAGS.has(parent.tagName) && !parent.firstElementChild)
            parent.remove();
    }

    // The caret's place at the start (end) of what is typed in the unit: in
    // a picture its caption, in a table its first (last) cell.
    function edgePoint(unit, start) {
        let node = unit;
        if (kindOf(unit) === 'object') {
            const cells = unit.querySelectorAll('td,th');
            const caption = Array.from(unit.children).find(isCaption);
            node = start ? cells[0] || caption : caption || cells[cells.length - 1];
            if (!node)
                return null;
        }
        for (;;) {
            const child = start ? node.firstChild : node.lastChild;
            if (!child)
                return [node, 0];
            if (child.nodeType === Node.TEXT_NODE)
                return [child, start ? 0 : child.data.length];
            const index = Array.prototype.indexOf.call(node.childNodes, child);
            if (child.tagName === 'BR')
                return [node, index];
            if (['IMG', 'TABLE'].includes(child.tagName) || isLocalLink(child) || !child.firstChild)
                return [node, start ? index : index + 1];
            node = child;
        }
    }

    function caretAt(point) {
        const range = document.createRange();
        range.setStart(point[0], point[1]);
        range.collapse(true);
        select(range);
    }

    // An empty unit holds a line break, so that it keeps its line and the caret.
    function holdLine(unit) {
        if (!unit || !unit.isConnected)
            return;
        const title = kindOf(unit) === 'noteTitle' ? unit.firstChild : null;
        for (const element of Array.from(unit.querySelectorAll('strong,u,b,i,span,font,em:not([title])'))) {
            if (element !== title && !element.textContent.length && !element.querySelector('img,table,br'))
                element.remove();
        }
        if (isEmptyUnit(unit) && !unit.querySelector('br'))
            (title || unit).appendChild(document.createElement('br'));
    }

    function dropLineHolder(unit) {
        const holder = unit.lastChild;
        if (holder && holder.nodeType === Node.ELEMENT_NODE && holder.tagName === 'BR')
            holder.remove();
    }

    function join(first, second) {
        dropLineHolder(first);
        dropLineHolder(second);
        const point = edgePoint(first, false);
        while (second.firstChild)
            first.appendChild(second.firstChild);
        if (!first.getAttribute('transid') && second.getAttribute('transid'))
            first.setAttribute('transid', second.getAttribute('transid'));
        removeUnit(second);
        holdLine(first);
        caretAt(point);
    }

    // Backspace (Delete) at the unit's start (end). An empty block goes;
    // blocks that may be one become one; else nothing happens. False when
    // nothing changed.
    function deleteAtEdge(unit, backward) {
        const kind = kindOf(unit);
        const heading = kind === 'title' || kind === 'noteTitle';
        if (!(heading || kind === 'paragraph' || kind === 'item') || (heading && backward))
            return false;
        const other = neighbour(unit, backward);
        if (isEmptyUnit(unit) && removable(unit)) {
            const point = other && edgePoint(other, !backward);
            if (!point)
                return false;
            awaitCheck();
            removeUnit(unit);
            caretAt(point);
            return true;
        }
        if (!other)
            return false;
        if (isEmptyUnit(other) && removable(other)) {
            awaitCheck();
            removeUnit(other);
            return true;
        }
        if (!joinable(backward ? other : unit, backward ? unit : other))
            return false;
        awaitCheck();
        join(backward ? other : unit, backward ? unit : other);
        return true;
    }

    // --- walking the page's leaves ---
    function lastDescendant(node) {
        while (node.lastChild)
            node = node.lastChild;
        return node;
    }

    function isLeaf(node) {
        return node.nodeType === Node.TEXT_NODE ? node.data.length > 0
            : node.nodeType === Node.ELEMENT_NODE && ['IMG', 'BR'].includes(node.tagName);
    }

    function nodeBefore(container, offset) {
        if (container.nodeType === Node.ELEMENT_NODE && offset > 0)
            return lastDescendant(container.childNodes[offset - 1]);
        return previousInOrder(container);
    }

    function previousInOrder(node) {
        return node.previousSibling ? lastDescendant(node.previousSibling) : node.parentNode;
    }

    function nextInOrder(node, deeper) {
        if (deeper && node.firstChild)
            return node.firstChild;
        for (; node && node !== document.body; node = node.parentNode) {
            if (node.nextSibling)
                return node.nextSibling;
        }
        return null;
    }

    function nodeAfter(container, offset) {
        if (container.nodeType === Node.ELEMENT_NODE && offset < container.childNodes.length)
            return container.childNodes[offset];
        return nextInOrder(container, false);
    }

    // A selection that ends at the very start of a block (as a triple click
    // selects) holds nothing of that block, nor one that starts at a block's
    // very end: their ends move back into the blocks whose text they hold,
    // past the line breaks that hold an empty block open.
    function trimToUnits(range) {
        for (;;) {
            const first = unitOf(range.startContainer);
            const last = unitOf(range.endContainer);
            if (!last || last === first || range.collapsed || !atEdge(last, range.endContainer, range.endOffset, true))
                break;
            let node = nodeBefore(range.endContainer, range.endOffset);
            while (node && node !== document.body && (!isLeaf(node) || last.contains(node)))
                node = previousInOrder(node);
            if (!node || node === document.body)
                break;
            if (node.nodeType === Node.TEXT_NODE)
                range.setEnd(node, node.data.length);
            else if (node.tagName === 'BR')
                range.setEndBefore(node);
            else
                range.setEndAfter(node);
        }
        for (;;) {
            const first = unitOf(range.startContainer);
            const last = unitOf(range.endContainer);
            if (!first || last === first || range.collapsed || !atEdge(first, range.startContainer, range.startOffset, false))
                break;
            let node = nodeAfter(range.startContainer, range.startOffset);
            while (node && (!isLeaf(node) || first.contains(node)))
                node = nextInOrder(node, true);
            if (!node)
                break;
            range.setStartBefore(node);
        }
    }

    // Tables and pictures the range holds in part stay whole: the text it
    // holds of their cells and captions goes, and the range ends beside them.
    // One it holds all of goes whole, with its caption.
    function keepObjectsWhole(range) {
        for (const start of [true, false]) {
            const container = start ? range.startContainer : range.endContainer;
            const table = closest(container, ['TABLE']);
            const caption = closest(container, ['EM']);
            const holder = table || (caption && isCaption(caption) ? caption : null)
                || closest(container, ['P']);
            if (!holder || (holder.tagName === 'P' && !holder.getAttribute('title')))
                continue;
            const object = holder.tagName === 'P' ? holder : closest(holder, ['P']) || holder;
            if (nothingShownOutside(object, range)) {
                if (object.contains(range.startContainer))
                    range.setStartBefore(object);
                if (object.contains(range.endContainer))
                    range.setEndAfter(object);
                continue;
            }
            const parts = table ? Array.from(table.querySelectorAll('td,th')) : holder.tagName === 'EM' ? [holder] : [];
            for (const part of parts) {
                if (!range.intersectsNode(part))
                    continue;
                const inside = document.createRange();
                inside.selectNodeContents(part);
                if (range.compareBoundaryPoints(Range.START_TO_START, inside) > 0)
                    inside.setStart(range.startContainer, range.startOffset);
                if (range.compareBoundaryPoints(Range.END_TO_END, inside) < 0)
                    inside.setEnd(range.endContainer, range.endOffset);
                inside.deleteContents();
                holdLine(part);
            }
            // Selected from before it, a picture or table goes whole.
            if (start && holder === object)
                range.setStartBefore(object);
            else if (start)
                range.setStartAfter(object);
            else
                range.setEndBefore(object);
        }
    }

    // Nothing of the element shows before the range's start or after its end.
    function nothingShownOutside(element, range) {
        const before = document.createRange();
        before.selectNodeContents(element);
        const after = before.cloneRange();
        // A boundary outside the element collapses the part to nothing.
        before.setEnd(range.startContainer, range.startOffset);
        after.setStart(range.endContainer, range.endOffset);
        return [before, after].every(part => !part.toString().length && !part.cloneContents().querySelector('img'));
    }

    // Deletes what the range holds; the blocks at its ends become one only
    // where they may. Returns where typing goes on.
    function deleteAcross(range) {
        trimToUnits(range);
        const caret = range.cloneRange();
        caret.collapse(true);
        const end = range.cloneRange();
        end.collapse(false);
        if (unitOf(range.startContainer) !== unitOf(range.endContainer))
            keepObjectsWhole(range);
        if (!range.collapsed)
            range.deleteContents();
        const first = unitOf(caret.startContainer);
        const last = unitOf(end.startContainer);
        for (const list of Array.from(document.body.querySelectorAll('ul,ol,dl'))) {
            if (!list.firstElementChild)
                list.remove();
        }
        if (first && last && first !== last && first.isConnected && last.isConnected) {
            if (isEmptyUnit(last) && removable(last)) {
                removeUnit(last);
            } else if (isEmptyUnit(first) && removable(first)) {
                const point = edgePoint(last, true);
                removeUnit(first);
                caret.setStart(point[0], point[1]);
            } else if (joinable(first, last)) {
                join(first, last);
                return currentRange();
            }
        }
        for (const unit of [first, last])
            holdLine(unit);
        caret.collapse(true);
        return caret;
    }

    // The one way a selection leaves the page: keys over it, cut, paste and
    // drop. What the blocks at its ends keep stays apart where they may not
    // be one (see deleteAcross). Within one block, what comes in takes the
    // place and the format of what went. The caret goes where it went:
    // returned, apart from the selection.
    function clearSelection(range, incoming) {
        let caret = range;
        if (incoming && unitOf(range.startContainer) === unitOf(range.endContainer))
            range.deleteContents();
        else
            caret = deleteAcross(range.cloneRange());
        caretAt([caret.startContainer, caret.startOffset]);
        if (!incoming)
            caretIntoBlock();
        return currentRange().cloneRange();
    }

    // A caret left between blocks (where blocks went whole, or where undo
    // put it back) goes to the end of the block before it, else to the start
    // of the one after: what is typed there never stands outside a block. A
    // picture or a table before it is passed over. False when it stays.
    function caretIntoBlock() {
        const range = currentRange();
        if (!range || !range.collapsed)
            return false;
        let container = range.startContainer;
        let offset = range.startOffset;
        if (container.nodeType === Node.TEXT_NODE && container.parentNode) {
            offset = Array.prototype.indexOf.call(container.parentNode.childNodes, container) + (offset ? 1 : 0);
            container = container.parentNode;
        }
        if (container.nodeType !== Node.ELEMENT_NODE || !['BODY', 'UL', 'OL', 'DL'].includes(container.tagName))
            return false;
        const nodes = Array.from(container.childNodes);
        const after = nodes.slice(offset).find(isBlock);
        const before = nodes.slice(0, offset).reverse().find(isBlock);
        const block = before && kindOf(before) !== 'object' ? before : after || before;
        const point = block && edgePoint(block, block === after);
        if (point)
            caretAt(point);
        return !!point;
    }

    function insertTextAt(range, text) {
        const node = range.startContainer;
        if (node.nodeType === Node.TEXT_NODE) {
            node.insertData(range.startOffset, text);
            caretAt([node, range.startOffset + text.length]);
            return;
        }
        const created = document.createTextNode(text);
        const next = node.childNodes[range.startOffset] || null;
        node.insertBefore(created, next);
        if (next && next.nodeType === Node.ELEMENT_NODE && next.tagName === 'BR' && !next.nextSibling)
            next.remove();
        caretAt([created, text.length]);
    }

    // Return in the title, a note's title or a caption: the text after the
    // caret goes into a new block after it (after the picture or table for
    // a caption), where the caret goes. A title is never left empty.
    function breakOut(unit, range) {
        const kind = kindOf(unit);
        const block = kind === 'caption' ? closest(unit, ['P']) : unit;
        const created = document.createElement(kind === 'noteTitle' ? 'dd' : 'p');
        if (kind === 'caption' || !atEdge(unit, range.startContainer, range.startOffset, true)) {
            const tail = document.createRange();
            tail.setStart(range.startContainer, range.startOffset);
            tail.setEnd(unit, unit.childNodes.length);
            const moved = tail.extractContents();
            if (kind === 'noteTitle')
                moved.querySelectorAll('strong').forEach(unwrap);
            created.appendChild(moved);
        }
        for (const holder of Array.from(created.querySelectorAll('br')))
            holder.remove();
        block.after(created);
        holdLine(unit);
        holdLine(created);
        caretAt(edgePoint(created, true));
    }

    function breakBlock(range) {
        const unit = unitOf(range.startContainer);
        if (['title', 'noteTitle', 'caption'].includes(kindOf(unit)))
            breakOut(unit, range);
        else
            document.execCommand('insertParagraph');
    }

    const BACKWARD = new Set(['deleteContentBackward', 'deleteWordBackward', 'deleteSoftLineBackward',
        'deleteHardLineBackward']);
    const FORWARD = new Set(['deleteContentForward', 'deleteWordForward', 'deleteSoftLineForward',
        'deleteHardLineForward']);

    // The user's edit, before the browser makes it: true when it was made
    // here (or, at a block's edge, left undone) instead.
    function keyEdit(event) {
        const type = event.inputType;
        const range = currentRange();
        if (!range || !editable())
            return false;
        const breaks = type === 'insertParagraph' || type === 'insertLineBreak';
        const typed = type === 'insertText' && event.data !== null;
        if (range.collapsed && !breaks) {
            if (typed && caretIntoBlock()) {
                undo.step(() => insertTextAt(currentRange(), event.data), USER);
                undo.goOnTyping();
                return true;
            }
            if (!BACKWARD.has(type) && !FORWARD.has(type))
                return false;
            const unit = unitOf(range.startContainer);
            const backward = BACKWARD.has(type);
            if (!unit || !atEdge(unit, range.startContainer, range.startOffset, backward))
                return false;
            undo.step(() => deleteAtEdge(unit, backward), USER);
            return true;
        }
        const across = !range.collapsed && unitOf(range.startContainer) !== unitOf(range.endContainer);
        const unit = unitOf(range.startContainer);
        if (!across && !breaks)
            return false;
        if (!breaks && !typed && !BACKWARD.has(type) && !FORWARD.has(type) && type !== 'deleteContent') {
            awaitCheck();
            return false;
        }
        if (breaks && range.collapsed && !['title', 'noteTitle', 'caption'].includes(kindOf(unit))
            && type === 'insertParagraph') {
            awaitCheck();
            return false;
        }
        awaitCheck();
        undo.step(function () {
            const caret = range.collapsed ? range : clearSelection(range);
            if (typed)
                insertTextAt(caret, event.data);
            else if (breaks)
                breakBlock(caret);
        }, USER);
        // What is typed next goes on in the same step, as after the browser's own typing over a selection.
        if (typed)
            undo.goOnTyping();
        return true;
    }

    // An input method's text replaces a selection that reaches into another
    // block: what it holds goes first, as for a typed key.
    function beforeComposition() {
        const range = currentRange();
        if (!range || range.collapsed || !editable() || unitOf(range.startContainer) === unitOf(range.endContainer))
            return;
        awaitCheck();
        undo.step(() => clearSelection(range), USER);
    }

    // --- focus ---------------------------------------------------------------
    // Focus that comes from the keyboard or the program, not a click, leaves
    // no element focused: the browser then drops what is typed. The body takes
    // the focus, the selection kept.
    function focusEditable() {
        if (!editable() || !document.body || document.activeElement !== document.body || document.body.matches(':focus'))
            return;
        const range = currentRange();
        document.body.focus({preventScroll: true});
        if (range)
            select(range);
    }

    listenTo('focus', focusEditable, false, window);
    listenTo('keydown', focusEditable, true);

    // --- cut, paste and drop are handed to the program -------------------------
    listenTo('paste', function (event) {
        event.preventDefault();
        if (bridge && editable())
            bridge.pasteRequested();
    }, true);

    // The browser's own cut keys (Shift+Delete) reach the program's Cut.
    listenTo('cut', function (event) {
        event.preventDefault();
        if (bridge && editable())
            bridge.cutRequested();
    }, true);

    // Text dragged within the page is placed by placeDrop, once the program
    // has made its HTML: the dragged range and the drop point are kept as
    // live ranges, so that they follow the changes made meanwhile.
    let dragged = null;
    let dropped = null;

    listenTo('dragstart', function () {
        const range = currentRange();
        dragged = range && !range.collapsed && editable() ? range.cloneRange() : null;
    }, true);

    listenTo('dragend', function () {
        dragged = null;
    }, true);

    listenTo('drop', function (event) {
        event.preventDefault();
        const source = dragged;
        dragged = null;
        dropped = null;
        if (!bridge || !editable())
            return;
        const caret = document.caretRangeFromPoint(event.clientX, event.clientY);
        // Dropped onto itself: nothing moves.
        if (source && (!caret || source.comparePoint(caret.startContainer, caret.startOffset) === 0))
            return;
        if (caret)
            select(caret);
        if (source && caret)
            dropped = {source: source, at: caret.cloneRange(), move: !event.ctrlKey};
        // The page's own text comes as the copy command takes it, without the
        // styles the browser writes into what it drags.
        const data = event.dataTransfer;
        const text = data ? data.getData('text/plain') : '';
        if (dropped)
            bridge.dropRequested(text || source.toString(), rangeHtml(source), dropped.move ? 'move' : 'copy');
        else
            bridge.dropRequested(text, data ? data.getData('text/html') : '', '');
    }, true);

    // The dragged text, as the HTML given, at the drop point, and gone from
    // where it was when it moved: one step, or nothing when the drop point
    // went with the dragged text.
    function placeDrop(html) {
        const drop = dropped;
        dropped = null;
        if (!drop || !editable())
            throw new Error('Nothing was dragged within the page.');
        return undo.step(function () {
            // Blocks the dragged text leaves may become one, moving the
            // nodes that the drop point stands in: a node marks it.
            const marker = document.createComment('');
            drop.at.insertNode(marker);
            if (drop.move)
                clearSelection(drop.source);
            if (!marker.isConnected || !blockOf(marker.parentNode))
                throw new Error('The drop point is gone.');
            const at = document.createRange();
            at.setStartBefore(marker);
            marker.remove();
            return pasteHtml(at, html);
        }, recording);
    }

    // A click on an image selects it as an object; one on a link within the
    // book selects its text, which only the link dialog changes.
    listenTo('mousedown', function (event) {
        if (!editable())
            return;
        const link = event.target.closest && event.target.closest('a[target="local"]');
        if (event.target.tagName !== 'IMG' && !link)
            return;
        event.preventDefault();
        const range = document.createRange();
        if (link)
            range.selectNodeContents(link);
        else
            range.selectNode(event.target);
        select(range);
    }, true);

    function setEditing(editing) {
        document.designMode = editing ? 'on' : 'off';
        forgetStates();
    }

    // The page as set is the unchanged state. Ids and versions go on from
    // where the program's mirror stands.
    function begin(editing, firstId, firstVersion) {
        for (const meta of Array.from(document.querySelectorAll('meta[data-vellumor-csp]')))
            meta.remove();
        document.execCommand('defaultParagraphSeparator', false, 'p');
        setEditing(editing);
        document.adoptedStyleSheets = [editingStyles];
        settle();
        journal.reset();
        holders = new WeakSet();
        keepIdentifiersUnique(true);
        nextId = Math.max(nextId, firstId);
        version = Math.max(version, firstVersion);
        readyPage = null;
        preparing = false;
        undo.reset();
        changed = false;
    }

    // Empty paragraphs keep a line's height, so that the caret can go there.
    // The text of a link within the book is made from its target: the caret
    // passes over it, and nothing is typed into it.
    const editingStyles = new CSSStyleSheet();
    editingStyles.replaceSync('p:empty, h1:empty, dd:empty, li:empty { min-height: 1.2em; } '
        + 'a[target="local"] { -webkit-user-modify: read-only; }');

    // --- entry points ---------------------------------------------------------
    // JSON text that a reply carries as it is.
    function Raw(text) {
        this.text = text;
    }

    function reply(work) {
        try {
            const out = work() || {};
            out.ok = true;
            out.version = version;
            // Joined as it goes: no second copy of the text to put the raw parts in.
            let text = '';
            for (const key in out) {
                // Left out where JSON would leave it out (undefined, a function).
                const json = out[key] instanceof Raw ? out[key].text : quote(out[key]);
                if (json !== undefined)
                    text += (text ? ',' : '{') + quote(key) + ':' + json;
            }
            return text + '}';
        } catch (error) {
            return JSON.stringify({error: String(error && error.message || error)});
        }
    }

    window.vellumorEdit = {
        // Called once a page has been loaded; a page other than the load
        // number expects is still on its way out.
        start(load, editing, firstId, firstVersion) {
            return reply(function () {
                const policy = document.querySelector('meta[data-vellumor-csp]');
                if (!policy || policy.getAttribute('data-vellumor-csp') !== String(load))
                    return {stale: true};
                begin(editing, firstId, firstVersion);
                return {};
            });
        },
        // Replaces the page by the text, parsed as a page of its own; with
        // the page's own text when the program keeps it in a file.
        write(html, editing, firstId, firstVersion, withHtml) {
            return reply(function () {
                document.open();
                document.write(html);
                document.close();
                listenAgain();
                begin(editing, firstId, firstVersion);
                return withHtml ? {html: document.documentElement.outerHTML} : {};
            });
        },
        setEditing(editing) {
            return reply(() => setEditing(editing));
        },
        pull(knownVersion, whole, mirrorNextId, unconfirmed) {
            return reply(() => pull(knownVersion, whole, mirrorNextId, unconfirmed));
        },
        push(journal) {
            return reply(() => push(journal));
        },
        execute(number, value) {
            return reply(() => ({value: execute(number, value)}));
        },
        rangeHtml(start, end) {
            return reply(() => ({html: rangeHtml(makeRange(start, end))}));
        },
        rangeSetText(start, end, text) {
            return reply(() => undo.step(() => setRangeText(makeRange(start, end), text), recording));
        },
        rangePaste(start, end, html) {
            return reply(() => undo.step(() => pasteHtml(makeRange(start, end), html), recording));
        },
        // The program putting the selection anywhere, the caret's place too,
        // ends a run of typing.
        select(start, end) {
            return reply(() => {
                select(makeRange(start, end));
                undo.typing = false;
            });
        },
        placeDrop(html) {
            return reply(() => placeDrop(html));
        },
        began(number) {
            began(number);
        },
        // How the changes of the script that follows are recorded: the
        // program's gesture by its number, OWN or JOIN (see undo).
        recordAs(as) {
            recording = typeof as === 'number' || as === JOIN ? as : OWN;
        },
        revoke(numbers) {
            return reply(() => revoke(numbers));
        },
        keepState() {
            return reply(keepState);
        },
        returnToState(number) {
            return reply(() => returnToState(number));
        },
        keysChecked(number) {
            return reply(() => { keysChecked(number); });
        },
        // The selection a click at the point makes, unless the click lies
        // inside the selected text: an image is selected whole, elsewhere
        // the caret goes to the point.
        selectAt(x, y) {
            return reply(function () {
                const range = currentRange();
                const inside = range && !range.collapsed && Array.from(range.getClientRects())
                    .some(box => x >= box.left && x <= box.right && y >= box.top && y <= box.bottom);
                const target = document.elementFromPoint(x, y);
                if (inside || !target)
                    return {};
                if (target.tagName === 'IMG') {
                    const whole = document.createRange();
                    whole.selectNode(target);
                    select(whole);
                    return {};
                }
                const caret = document.caretRangeFromPoint(x, y);
                if (caret)
                    select(caret);
                return {};
            });
        },
        emptySelection() {
            return reply(() => { document.getSelection().removeAllRanges(); });
        },
        // Selects the next match of the text after the selection (before it
        // when backward), going round the page.
        find(text, backward) {
            return reply(() => ({found: window.find(text, false, backward, true, false, false, false)}));
        },
        copy(cut) {
            return reply(function () {
                const range = currentRange();
                const out = {text: document.getSelection().toString(), html: range ? rangeHtml(range) : ''};
                if (cut && range && !range.collapsed && editable())
                    undo.step(() => clearSelection(range), recording);
                return out;
            });
        },
        pastePlain(text) {
            return reply(function () {
                const range = currentRange();
                if (range && editable())
                    undo.step(() => setRangeText(range, text), recording);
            });
        },
        html() {
            return reply(() => { settle(); return {html: document.documentElement.outerHTML}; });
        },
        // The page as it was at that version has been saved.
        // The program builds a page after setting it and then saves it:
        // undo does not take the page back past that build.
        // Answers a pull, so the mirror takes the states that follow.
        markSaved(savedVersion, knownVersion, whole, mirrorNextId, unconfirmed) {
            return reply(function () {
                settle();
                changed = version !== savedVersion;
                if (!changed && !undo.userEdits)
                    undo.reset();
                return pull(knownVersion, whole, mirrorNextId, unconfirmed);
            });
        }
    };

    function connect() {
        new QWebChannel(qt.webChannelTransport, function (channel) {
            bridge = channel.objects.bridge;
            notify();
        });
    }
    if (typeof qt !== 'undefined' && qt.webChannelTransport)
        connect();
    else
        document.addEventListener('DOMContentLoaded', connect);
})();
