// The room header, and the extension that tells a room file.
#include "statements/room.h"

#include "output/output.h"
#include "reader/translation.h"
#include "support/makename.h"

std::string OwnExtension(const std::string& file) {
  std::string own = NamePtr(file.c_str());
  size_t dot = own.find('.');
  return dot == std::string::npos ? "" : own.substr(dot);
}

void RoomHeader(Translation& t) {
  t.haveCode = true;
  t.out << "\n\n\n(instance " << t.gameName << " of Room\n\n";
  t.out << "(method (doit)\n";
}

void StatementHeader(Translation& t) {
  if (!t.haveCode && t.out.isOpen()) RoomHeader(t);
}
