// Inline character and line marks: the handlers of marks.cpp.
#pragma once

void SOFTSPAC(), SOFTLINE(), ITALIC(), BOLD(), UNDERLIN(), DOUBLE(), SUBSCRIP(), SUPERSCR(), STRIKEOU(), NONBREAK(),
    OVERPRIN(), CENTER(), LINDENT(), BINDENT(), LUNDENT(), BUNDENT(), SOFTHYPH(), IHYPHEN(), HINDENT(), PINDENT();
