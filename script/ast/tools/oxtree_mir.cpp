// oxtree mir: the MIR modules a stream's classes compile to, in the text form.
#include "script/ast/tools/oxtree_mir.h"

#include "platform/mir/mir_text.h"
#include "script/ast/tools/oxtree_compile.h"
#include "script/codegen/code_generation_service.h"

bool MirOfTreeStream(TreeStream& stream, std::string& text, std::string& error) {
  return CompileTreeStream(stream, error, [&text](const std::vector<ClassDef*>&) {
    text = mir::WriteText(CodeGenerationContext());
  });
}
