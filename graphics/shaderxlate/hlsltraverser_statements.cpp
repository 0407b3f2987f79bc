// The walker's control flow: if and ?:, loops, branches and switch.
#include "graphics/shaderxlate/hlsltraverser.h"

namespace glslang {

// Writes braces even for a missing block, so an empty branch stays valid. The block gets its own
// scope: names first assigned inside are forgotten at its end, and a later assignment outside
// declares them again.
void THLSLTraverser::WriteBlock(TIntermNode* block) {
  Indent();
  Write("{\n");
  AddDepth(2);
  if (block) {
    EnterScope();
    WriteChild(block);
    LeaveScope();
  }
  AddDepth(-2);
  Indent();
  Write("}\n");
}

bool THLSLTraverser::visitSelection(TVisit, TIntermSelection* node) {
  // An if statement and a ?: are the same kind of node, so the flag set by the enclosing writer
  // decides between them.
  if (inExpression) {
    Write("(");
    WriteChild(node->getCondition());
    Write(" ? ");
    WriteChild(node->getTrueBlock());
    Write(" : ");
    WriteChild(node->getFalseBlock());
    Write(")");
    return false;
  }
  Indent();
  Write("if(");
  WriteExpression(node->getCondition());
  Write(")\n");
  WriteBlock(node->getTrueBlock());
  // A missing else branch is normal here and simply leaves the else out.
  if (node->getFalseBlock()) {
    Indent();
    Write("else\n");
    WriteBlock(node->getFalseBlock());
  }
  return false;
}

bool THLSLTraverser::visitLoop(TVisit, TIntermLoop* node) {
  Indent();
  TIntermTyped* step = node->getTerminal();
  // Loops that test first all become while loops, with a for loop's step placed as the last
  // statement of the body.
  if (node->testFirst()) {
    Write("while(");
    // A loop without a test runs until a break or return.
    if (node->getTest()) WriteExpression(node->getTest());
    else Write("true");
    Write(")\n");
    Indent();
    Write("{\n");
    AddDepth(2);
    WriteChild(node->getBody());
    if (step) {
      Indent();
      WriteChild(step);
      // Unary and binary steps, such as i++ or i += 2, end their own line. Other kinds, such as a
      // function call, need the semicolon added here.
      if (!step->getAsUnaryNode() && !step->getAsBinaryNode()) Write(";\n");
    }
    AddDepth(-2);
    Indent();
    Write("}\n");
    return false;
  }
  Write("do\n");
  Indent();
  Write("{\n");
  AddDepth(2);
  EnterScope();
  WriteChild(node->getBody());
  if (step) WriteChild(step);
  LeaveScope();
  AddDepth(-2);
  Indent();
  Write("} while(");
  if (node->getTest()) WriteExpression(node->getTest());
  else Write("true");
  Write(");\n");
  return false;
}

bool THLSLTraverser::visitBranch(TVisit, TIntermBranch* node) {
  Indent();
  switch (node->getFlowOp()) {
    case EOpReturn: {
      // The returned value is an expression, so a conditional in it must become ?:. The flag is
      // restored for the statements that follow.
      bool previous = inExpression;
      inExpression = true;
      Write("return");
      if (node->getExpression()) {
        Write(" ");
        WriteChild(node->getExpression());
      }
      Write(";\n");
      inExpression = previous;
      return false;
    }
    case EOpBreak: Write("break;\n"); return false;
    case EOpContinue: Write("continue;\n"); return false;
    case EOpKill: Write(metal ? "discard_fragment();\n" : "discard;\n"); return false;
    default: Refuse(node->getLoc(), "a case or default label outside a switch"); return false;
  }
}

// Returning false keeps the traverser out of the body, whose case labels would otherwise reach
// visitBranch and be reported one by one.
bool THLSLTraverser::visitSwitch(TVisit, TIntermSwitch* node) {
  Refuse(node->getLoc(), "a switch statement");
  return false;
}

}  // namespace glslang
