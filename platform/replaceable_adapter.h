#pragma once
#include <utility>

namespace platform {

// The one process-wide instance of a desktop adapter (message boxes, file
// dialogs, clipboard, program starter): the real Adapter, built on first use,
// unless a test has put a replacement in its place. The replacement is not
// owned; whoever installs it puts the previous one back when done.
//
//   using Boxes = ReplaceableAdapter<MessageBoxes>;
//   Boxes::current().beep(kind);                 // the real boxes or the test's
//   MessageBoxes *old = Boxes::replace(&fake);   // nullptr puts the real one back
//   ...
//   Boxes::replace(old);
template <class Adapter>
class ReplaceableAdapter {
public:
    static Adapter &current() {
        Adapter *replaced = slot();
        return replaced ? *replaced : real();
    }
    // The replacement in place, nullptr while the real adapter serves.
    static Adapter *replacement() { return slot(); }
    // Installs a replacement (nullptr: the real adapter); returns the previous one.
    static Adapter *replace(Adapter *adapter) { return std::exchange(slot(), adapter); }

private:
    static Adapter &real() {
        static Adapter instance;
        return instance;
    }
    static Adapter *&slot() {
        static Adapter *replaced = nullptr;
        return replaced;
    }
};

}  // namespace platform
