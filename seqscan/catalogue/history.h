// Document history header: the handlers of history.cpp.
#pragma once

void FILEID(), RELEASE(), CREATE(), LAST_MOD(), KEYSTROK(), TITLE(), AUTHOR(), OPERATOR(), DISTRIBU(), KEYWORDS(),
    HCOMMENT(), HISTBOT(), TOP();
