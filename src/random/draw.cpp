// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw.h"

#include <cmath>

namespace casuali {

int numerodafrazione(double r)
{
    if (!(r >= 0.0 && r < 1.0))
        return SENTINELLA;
    return static_cast<int>(std::floor(MASSIMO * r + 1.0));
}

std::string numeroconsegno(int n)
{
    std::string testo(1, n < 0 ? '-' : ' ');
    testo += std::to_string(n < 0 ? -static_cast<long long>(n) : n);
    return testo;
}

Estrazione estrai(const std::function<double()>& frazione)
{
    // Slot 0 is the running minimum of the ordering; slots 1..19 take the
    // drawn numbers. An empty slot holds 0, which no draw can equal.
    std::array<int, QUANTI + 1> tabella{};

    for (int posto = 1; posto <= QUANTI;) {
        int x = numerodafrazione(frazione());
        for (int k = 0; k < posto && x != SENTINELLA; ++k) {
            if (tabella[k] == x)
                x = SENTINELLA;
        }
        if (x == SENTINELLA)
            continue;
        tabella[posto] = x;
        ++posto;
    }

    Estrazione e;
    std::string casuali(1, ' ');
    for (int n = 1; n <= QUANTI; ++n) {
        e.estratti[n - 1] = tabella[n];
        casuali += numeroconsegno(tabella[n]);
    }
    e.testocasuali = std::move(casuali);

    // Selection of the minimum: a slot already taken is set to the sentinel,
    // and the strict comparison never picks it again.
    for (int m = 1; m <= QUANTI; ++m) {
        tabella[0] = SENTINELLA;
        int preso = 0;
        for (int n = 1; n <= QUANTI; ++n) {
            if (tabella[n] < tabella[0]) {
                e.ordinati[m - 1] = tabella[n];
                tabella[0] = tabella[n];
                preso = n;
            }
        }
        tabella[0] = SENTINELLA;
        tabella[preso] = SENTINELLA;
    }

    for (int v : e.ordinati)
        e.testoordinati += numeroconsegno(v);
    return e;
}

} // namespace casuali
