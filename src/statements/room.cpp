// The room header and the state it depends on: whether it has been written,
// and the game name it names.
#include "statements/room.h"

#include "output/output.h"
#include "support/makename.h"

int16_t haveCode = 0;
std::string gameName;

std::string OwnExtension(const std::string& file) {
  std::string own = _NamePtr(file.c_str());
  size_t dot = own.find('.');
  return dot == std::string::npos ? "" : own.substr(dot);
}

void RoomHeader() {
  haveCode = 1;
  out << "\n\n\n(instance " << gameName << " of Room\n\n";
  out << "(method (doit)\n";
}

void StatementHeader() {
  if (!haveCode && out.isOpen()) RoomHeader();
}
