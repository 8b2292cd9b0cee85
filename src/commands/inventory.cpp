// Inventory: the query of the room an item is in. The other inventory and
// sound commands are plain sends and calls through the shared handlers, with
// their texts in the command table.
#include "commands/action.h"
#include "commands/handlers.h"
#include "output/output.h"
#include "reader/token.h"
#include "reader/translation.h"

namespace cmd {

/// Command 97: the item is read first but written after the variable; it is
/// the token before the variable when the statement is written.
void Owner(Translation& t, const Symbol&, const CommandRow&) {
  GetToken(t);
  GetToken(t);
  const std::string var = QEX(t.tok.text);
  t.out << "(= " << var << " ((Inventory at: " << AsQexName(t.prev.text) << ") owner?))";
}

}  // namespace cmd
