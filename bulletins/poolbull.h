#pragma once
// The bulletin generator's run: settings from NOPCB.CNF (asked for when it
// is missing), the door's standings files from lines 7 and 8 of POOL.CNF,
// and the four bulletins written. Both settings files are looked up in the
// current directory without regard to letter case.

#include <istream>
#include <ostream>

#include "bulletins/bulletin_files.h"
#include "bulletins/bulletin_text.h"

namespace pool::bulletins {

// Standard input and output. Questions are asked only when input is a
// terminal: run from a scheduler without one, a missing NOPCB.CNF is
// explained instead and the run fails.
struct BulletinConsole {
  std::istream& in;
  std::ostream& out;
  bool terminal = false;
};

inline constexpr int kRunDone = 0;
inline constexpr int kRunFailed = 1;  // nothing asked could be done; see the console

// kRunDone once all four bulletins are written. kRunFailed when NOPCB.CNF is
// missing and cannot be asked for (no terminal, or input ended), when
// POOL.CNF is missing, or when a file could not be read or written (reported
// on the console; no bulletin is changed when an input fails).
// rankings: when given, the standings the bulletins were made of are left
// there (for the web page of the same run).
int run_poolbull(BulletinConsole& console, BulletinFiles& files, Rankings* rankings = nullptr);

}  // namespace pool::bulletins
