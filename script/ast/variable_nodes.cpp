// Records of local variables, temporaries, name references and type tests.
#include "script/ast/variable_nodes.h"

#include "script/ast/record_fields.h"

template <class Self, class Io>
void VarDefNode::Record(Self& self, Io& io) {
  io.Type("type", self.type);
  io.String("name", self.name);
  io.Node("initializer", self.initializer);
  io.Int32("referenceMode", self.referenceMode);
}
OX_RECORD_IMPL(VarDefNode)

// The type tests store the name before the type, unlike a variable definition.
template <class Self, class Io>
void IsNode::Record(Self& self, Io& io) {
  io.String("name", self.name);
  io.Type("type", self.type);
  io.Node("initializer", self.initializer);
}
OX_RECORD_IMPL(IsNode)

template <class Self, class Io>
void AsNode::Record(Self& self, Io& io) {
  IsNode::Record(self, io);
}
OX_RECORD_IMPL(AsNode)

template <class Self, class Io>
void LocalNode::Record(Self&, Io&) {}
OX_RECORD_IMPL(LocalNode)

template <class Self, class Io>
void VarNode::Record(Self& self, Io& io) {
  io.String("name", self.name);
  io.Byte("writtenRef", self.writtenRef);
  if constexpr (!Io::kWriting) self.refRequested = self.writtenRef;
}
OX_RECORD_IMPL(VarNode)
