#pragma once
#include <QString>

// The block size box's text as a search's window length. Marlowick's state
// is a SearchSession (search_session.h).
namespace marlowick {

// The block size typed in the combo box: a decimal integer with an optional
// sign and surrounding blanks; anything else (overflow included) gives 1000.
// Not clamped.
int blockSizeFromText(const QString &text);

// Clamps a block size to the range a search accepts, 100..100000.
int clampBlockSize(int size);

}  // namespace marlowick
