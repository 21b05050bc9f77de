// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/systemerror.h"

#include <cerrno>
#include <cstring>

namespace trelivo {

// Maps an errno value to a short Italian phrase with no capital or full stop, because
// replaceArchiveFile sets it inside a longer sentence, often in brackets.
std::string systemErrorText(int err)
{
    switch (err) {
    case ENOSPC: return "il disco è pieno";
#ifdef EDQUOT
    case EDQUOT: return "lo spazio concesso sul disco è esaurito";
#endif
    case EACCES:
    case EPERM: return "permesso negato";
    case EROFS: return "il disco è protetto in scrittura";
    case EFBIG: return "il file supera la dimensione consentita";
    // replaceArchiveFile also passes ENOTDIR itself when the folder path turns out to be no
    // directory though no error was reported.
    case ENOTDIR:
    case EEXIST: return "il percorso della cartella passa per un file";
    case EISDIR: return "al suo posto c'è una cartella";
    case ENOENT: return "il file o la sua cartella non c'è";
    case ENAMETOOLONG: return "il nome del file è troppo lungo";
    case ELOOP: return "i collegamenti del percorso formano un cerchio";
    case EIO: return "errore del disco";
    default: return "errore di sistema " + std::to_string(err) + " (" + std::strerror(err) + ")";
    }
}

} // namespace trelivo
