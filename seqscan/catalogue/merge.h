// Merge-print and cross-reference sequences: the handlers of merge.cpp.
#pragma once

void MARKPAGE(), REFER(), PAUSE(), INDEX(), READV(), DATAF(), SETV(), REPEAT(), ASKV(), DISP(), INSERTF(), CNDSHN(),
    OTHRWIS(), ENDCND(), NXTCPY();
