// Inventory: the query of the room an item is in. The other inventory and
// sound commands are plain sends and calls through the shared handlers, with
// their texts in the command table.
#include "commands/action.h"
#include "commands/handlers.h"
#include "output/output.h"
#include "reader/token.h"

namespace cmd {

/// Command 97: the item is read first but written after the variable; it is
/// the token before the variable when the statement is written.
void Owner(const Symbol&, const CommandRow&) {
  GetToken();
  GetToken();
  const std::string var = QEX(token);
  out << "(= " << var << " ((Inventory at: " << QEX(prevToken) << ") owner?))";
}

}  // namespace cmd
