// Toggle settings: the handlers of toggles.cpp.
#pragma once

void TFORMFEE(), TJUSTIFY(), TSPELL(), THYPHEN(), TUNDGAPS(), TPAGEBRE(), TNOTES();
