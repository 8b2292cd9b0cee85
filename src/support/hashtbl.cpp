// The hash tables: buckets searched by name with move-to-front, tables that
// count each object in the bucket its hash gives, find objects by name through
// an open-addressed index of the names and show their statistics, and the
// search list that asks its tables in order, working out a name's hash once.
#include "support/hashtbl.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

Object* HashList::lookup(const char* name) {
  for (int i = 0; i < size(); ++i) {
    Object* o = at(i);
    if (o && o->name() && std::strcmp(o->name(), name) == 0) return toFront(o);
  }
  return nullptr;
}

void HashList::show() {
  std::printf("\tsize: %d\n", size());
  std::fflush(stdout);
}

namespace {

constexpr size_t HUGE_PAGE = size_t{2} << 20;

}  // namespace

void* AllocateLarge(size_t bytes) {
  if (bytes < HUGE_PAGE) return ::operator new(bytes);
  size_t rounded = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
  void* block = std::aligned_alloc(HUGE_PAGE, rounded);
  if (!block) throw std::bad_alloc();
  madvise(block, rounded, MADV_HUGEPAGE);
  return block;
}

void FreeLarge(void* block, size_t bytes) {
  if (bytes < HUGE_PAGE)
    ::operator delete(block);
  else
    std::free(block);
}

HashTbl::HashTbl(int size, const char* name) : Object(name) {
  counts_.resize(static_cast<size_t>(std::max(size, 1)));
}

HashTbl::~HashTbl() {
  freeNames();
}

unsigned HashTbl::bucketOf(const Object* o) const {
  return o->hash(static_cast<unsigned>(counts_.size()));
}

bool HashTbl::findable(const Object* o, unsigned bucket) const {
  return o->name() && o->nameHash(static_cast<unsigned>(counts_.size())) == bucket;
}

namespace {

/// The room of the name block of that number, and the number of its first name.
constexpr size_t BlockRoom(size_t first, size_t block) {
  return first << block;
}
constexpr size_t BlockStart(size_t first, size_t block) {
  return first * ((size_t{1} << block) - 1);
}

}  // namespace

HashTbl::Name& HashTbl::nameAt(size_t index) const {
  auto block = static_cast<size_t>(std::bit_width(index / FIRST_NAMES + 1) - 1);
  return nameBlocks_[block][index - BlockStart(FIRST_NAMES, block)];
}

int HashTbl::find(std::string_view name, size_t hash) const {
  if (slots_.empty()) return -1;
  size_t mask = slots_.size() - 1;
  uint32_t tag = TagOf(hash);
  for (size_t slot = home(tag);; slot = (slot + 1) & mask) {
    const Slot& at = slots_[slot];
    if (at.index < 0) return -1;
    if (at.tag == tag && nameAt(static_cast<size_t>(at.index)).view() == name) return at.index;
  }
}

size_t HashTbl::expect(std::string_view name) const {
  size_t hash = NameHash(name);
  if (!slots_.empty()) __builtin_prefetch(&slots_[home(TagOf(hash))]);
  return hash;
}

void HashTbl::place(Slot placed) {
  size_t mask = slots_.size() - 1;
  size_t slot = home(placed.tag);
  while (slots_[slot].index >= 0) slot = (slot + 1) & mask;
  slots_[slot] = placed;
}

void HashTbl::rehash() {
  // The slots are in the order of their tags' high bits, which choose a
  // name's first slot: going through the old slots in order places the
  // names in the new ones in order too, without reading the names.
  std::vector<Slot, LargeAllocator<Slot>> old(std::max<size_t>(16, 2 * slots_.size()));
  old.swap(slots_);
  slotBits_ = std::bit_width(slots_.size()) - 1;
  for (const Slot& at : old)
    if (at.index >= 0) place(at);
}

HashTbl::Name& HashTbl::newName(std::string_view text) {
  if (text.size() > textLeft_) {
    // Blocks grow with the table, up to a size that costs little to leave
    // partly unused; a longer name has a block of its own.
    constexpr size_t FIRST_TEXT = 256, LARGEST_TEXT = 64 * 1024;
    textBlockSize_ = std::min(LARGEST_TEXT, std::max(FIRST_TEXT, 2 * textBlockSize_));
    size_t size = std::max(textBlockSize_, text.size());
    textBlocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    textFree_ = textBlocks_.back().get();
    textLeft_ = size;
  }
  char* copy = textFree_;
  if (!text.empty()) std::memcpy(copy, text.data(), text.size());
  textFree_ += text.size();
  textLeft_ -= text.size();

  size_t blocks = nameBlocks_.size();
  if (nameCount_ == BlockStart(FIRST_NAMES, blocks))
    nameBlocks_.push_back(LargeAllocator<Name>().allocate(BlockRoom(FIRST_NAMES, blocks)));
  Name* added = &nameAt(nameCount_);
  std::construct_at(added, Name{copy, text.size(), nullptr, nullptr});
  ++nameCount_;
  return *added;
}

void HashTbl::freeNames() {
  for (size_t index = 0; index < nameCount_; ++index) std::destroy_at(&nameAt(index));
  for (size_t block = 0; block < nameBlocks_.size(); ++block)
    LargeAllocator<Name>().deallocate(nameBlocks_[block], BlockRoom(FIRST_NAMES, block));
  nameBlocks_.clear();
  nameCount_ = 0;
}

HashTbl::Name& HashTbl::entry(std::string_view name, size_t hash) {
  int index = find(name, hash);
  if (index >= 0) return nameAt(static_cast<size_t>(index));
  Name& added = newName(name);
  // At most three slots in four are taken: a probe reads a few slots at most,
  // side by side.
  if (4 * nameCount_ > 3 * slots_.size()) rehash();
  place({static_cast<int32_t>(nameCount_ - 1), TagOf(hash)});
  return added;
}

Object* HashTbl::add(Object* o) {
  return add(o, o->name() ? NameHash(o->name()) : 0);
}

Object* HashTbl::add(Object* o, size_t hash) {
  unsigned bucket = bucketOf(o);
  ++counts_[bucket];
  if (findable(o, bucket)) {
    Name& named = entry(o->name(), hash);
    // Most names have one object: it is held without a vector of its own.
    if (named.latest) {
      if (!named.earlier) named.earlier = std::make_unique<std::vector<Object*>>();
      named.earlier->push_back(named.latest);
    }
    named.latest = o;
    if (searchedBy_) searchedBy_->changed(named.view(), hash);
  } else
    others_.emplace_back(o, bucket);
  return o;
}

Object* HashTbl::remove(Object* o) {
  unsigned bucket = bucketOf(o);
  // The first occurrence in a bucket is the one added last.
  if (findable(o, bucket)) {
    size_t hash = NameHash(o->name());
    int index = find(o->name(), hash);
    if (index < 0) return nullptr;
    Name& entry = nameAt(static_cast<size_t>(index));
    std::vector<Object*>* earlier = entry.earlier.get();
    if (entry.latest == o) {
      entry.latest = earlier && !earlier->empty() ? earlier->back() : nullptr;
      if (earlier && !earlier->empty()) earlier->pop_back();
    } else {
      if (!earlier) return nullptr;
      auto found = std::find(earlier->rbegin(), earlier->rend(), o);
      if (found == earlier->rend()) return nullptr;
      earlier->erase(std::next(found).base());
    }
    if (searchedBy_) searchedBy_->changed(entry.view(), hash);
  } else {
    auto found = std::find(others_.rbegin(), others_.rend(), std::make_pair(o, bucket));
    if (found == others_.rend()) return nullptr;
    others_.erase(std::next(found).base());
  }
  --counts_[bucket];
  return o;
}

Object* HashTbl::lookup(std::string_view name, size_t hash) {
  int index = find(name, hash);
  if (index < 0) return nullptr;
  return nameAt(static_cast<size_t>(index)).latest;
}

Object* HashTbl::lookup(const char* name) {
  return lookup(name, NameHash(name));
}

void HashTbl::clear() {
  if (searchedBy_) searchedBy_->changedAll();
  std::fill(counts_.begin(), counts_.end(), 0);
  freeNames();
  slotBits_ = 0;
  textBlocks_.clear();
  textFree_ = nullptr;
  textLeft_ = 0;
  textBlockSize_ = 0;
  slots_.clear();
  others_.clear();
}

void HashTbl::show(std::ostream& out) const {
  int total = 0, largest = 0, smallest = 32767;
  for (int count : counts_) {
    total += count;
    largest = std::max(largest, count);
    smallest = std::min(smallest, count);
  }
  Object::show(out);
  out << ": HashTbl of size " << size() << "\n";
  out << "\tnumber of elements: " << total << "\n";
  out << "\tmax = " << largest << " min = " << smallest << " avg = " << total / size() << "\n";
}

TblList::~TblList() {
  for (int i = 0; i < size(); ++i) static_cast<HashTbl*>(at(i))->searchedBy_ = nullptr;
}

HashTbl* TblList::add(HashTbl* table) {
  List::add(table);
  table->searchedBy_ = this;
  changedAll();
  return table;
}

Object* TblList::ask(std::string_view name, size_t hash) {
  Object* found = nullptr;
  for (int i = 0; i < size() && !found; ++i)
    found = static_cast<HashTbl*>(at(i))->lookup(name, hash);
  return found;
}

Object* TblList::lookupChar(std::string_view name) {
  KnownChar& known = knownChars_[static_cast<unsigned char>(name[0])];
  known.found = ask(name, HashTbl::NameHash(name));
  known.fresh = true;
  return known.found;
}

Object* TblList::lookup(std::string_view name, size_t hash) {
  Object* found = ask(name, hash);
  if (known_.empty()) {
    known_.resize(KNOWN_SLOTS);
    knownHashes_.resize(KNOWN_SLOTS);
  }
  Known& known = known_[hash & (KNOWN_SLOTS - 1)];
  // A slot keeps the first name it was given for as long as that name's
  // answer holds: the words of a room are asked for from its start on.
  if (known.fresh) return found;
  known.hash = hash;
  knownHashes_[hash & (KNOWN_SLOTS - 1)] = hash;
  known.name.assign(name);
  known.found = found;
  known.fresh = true;
  return found;
}

void TblList::changed(std::string_view name, size_t hash) {
  if (name.size() == 1) knownChars_[static_cast<unsigned char>(name[0])].fresh = false;
  // Most names a table gains were never asked for: the small array of the
  // slots' hashes tells so without reading the slots.
  if (known_.empty() || knownHashes_[hash & (KNOWN_SLOTS - 1)] != hash) return;
  Known& known = known_[hash & (KNOWN_SLOTS - 1)];
  if (known.name == name) known.fresh = false;
}

void TblList::changedAll() {
  for (Known& known : known_) known.fresh = false;
  for (KnownChar& known : knownChars_) known.fresh = false;
}

Object* TblList::remove(Object* o) {
  for (int i = 0; i < size(); ++i)
    if (static_cast<HashTbl*>(at(i))->remove(o)) return o;
  return nullptr;
}
