/*
 * Derives from a file's plan what is to be written for it: the new text's permissions, the record
 * to refresh when the output stays in place, and the update when it does not.
 */
#include "batch/fileplan.h"

std::optional<Permissions> OutputPermissions(const FileText& current) {
  if (!current.exists) return std::nullopt;
  return SamePermissions(current);
}

std::optional<RecordText> RefreshedRecord(const FilePlan& p) {
  if (p.record.kind != RecordRead::Good || Refused(p.plan.state)) return std::nullopt;
  RecordText record = p.record.record;
  // The places and inputs describe p.next, so they fit only a record of that same text.
  if (record.text == p.next) {
    record.places = p.places;
    record.inputs = p.inputs;
  }
  record.source = p.source;
  const RecordText& was = p.record.record;
  // A record in the earlier form is returned even when its fields all match.
  if (!p.record.earlierForm && record.source == was.source && record.places == was.places &&
      record.inputs == was.inputs)
    return std::nullopt;
  return record;
}

OutputUpdate UpdateOf(const FilePlan& p) {
  // outText is a view into p.plan.out, so the plan must outlive the update.
  return {.name = p.name,
          .out = p.out,
          .outText = p.plan.out ? std::string_view(*p.plan.out) : std::string_view(),
          .record = {p.next, p.source, p.places, p.inputs},
          .stamp = p.stamp,
          .permissions = OutputPermissions(p.current),
          .keeps = p.plan.state == OutputState::Merged && p.plan.out,
          .before = p.current.text,
          .beforeRecord = RecordRefOf(p.record.record),
          .held = p.held,
          .read = p.current.text};
}
