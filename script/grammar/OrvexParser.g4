// The parser of Orvex. Rule indices follow the rule order and are part of the interface, as are
// the alternative labels (written lower-case, which fixes the order of the visitor's
// operations) and the element labels that the tree creator reads. The order of the alternatives
// of exp and functioncallOrIndex is the operator precedence. No actions or predicates of its own:
// the same file also builds the Java twin of the differential test.
parser grammar OrvexParser;

options { tokenVocab = OrvexLexer; }

compileUnit : ( enumDef | interfaceDef | classDef | extensionDef | structDef )* EOF ;

typeList : '.'? NAME ( '<' typelist '>' )? '(' ( type ( ',' type )* )? ')' EOF ;

typeEof : type EOF ;

blockEof : block EOF ;

enumDef : 'enum' name=NAME '{' values=enumlist '}' ;

enumlist : enumValue ( ',' enumValue )* ;

enumValue : name=NAME ( '=' t_int )? ;

structDef : 'struct' name=NAME ( '<' templateNames=namelist '>' )? '{' ( variable ';' )* '}' ;

classDef
  : sealedKw='sealed'? 'class' name=NAME ( '<' templateNames=namelist '>' )? ( ':' baseNames=namelist )?
    '{' ( variable ';' | classfield | function | constructor | tplfunction )* '}'
  ;

interfaceDef : 'interface' name=NAME '{' ifunction* '}' ;

extensionDef : 'extension' name=NAME '{' ( tplfunction | function )* '}' ;

ifunction : returnType=type name=NAME '(' paramlist ')' ';' ;

variable
  : staticKw='static'? outletKw='outlet'?
    ( ( unownedKw='unowned' | weakKw='weak' )? type variableinner_type ( ',' variableinner_type )*
    | ( varUnownedKw='unowned' | varWeakKw='weak' )? 'var' variableinner_var ( ',' variableinner_var )*
    )
  ;

variableinner_var : NAME '=' exp ;

variableinner_type : NAME ( '=' exp | '(' explist ')' )? ;

classfield
  : ( virtualKw='virtual' | overrideKw='override' | staticKw='static' )? type NAME
    ( '=>' bodyExp=exp ';'
    | '{' 'get' ( '=>' getExp=exp ';' | '{' getBlock=block '}' | ';' )
      ( setKw='set' ( '{' setBlock=block '}' | ';' ) )? '}' ( '=' initExp=exp ';' )?
    )
  ;

setvariable : NAME '=' exp ;

function
  : ( virtualKw='virtual' | overrideKw='override' | staticKw='static' )? refKw='ref'? returnType=type name=NAME
    '(' paramlist ')' '{' block '}'
  ;

tplfunction
  : staticKw='static'? returnType=type name=NAME '<' templateNames=namelist '>' '(' paramlist ')' '{' block '}'
  ;

constructor
  : ( name=NAME '(' paramlist ')' ( ':' subconstructor ( ',' subconstructor )* )?
    | '~' destructorName=NAME
    | staticKw='static'
    ) '{' block '}'
  ;

subconstructor : name=NAME '(' args=explist ')' ;

paramlist : ( param ( ',' param )* )? ;

namelist : NAME ( ',' NAME )* ;

typelist : type ( ',' type )* ;

param : refKw='ref'? type NAME ;

arrs : '[]' ;

type : refKw='ref'? NAME ( '<' type ( ',' type )* '>' )? arrs* ;

block : stat* ;

stat
  : yieldKw='yield'? 'return' exp? ';'                                                    # return
  | variable ';'                                                                          # vardef
  | functioncallOrIndex ( postOperator=operatorUnaryPostStat | assigntoken value=exp )? ';' # outerfunctioncall
  | yieldKw='yield'? 'break' ';'                                                          # break
  | 'continue' ';'                                                                        # continue
  | 'do' '{' block '}' 'while' exp ';'                                                    # dowhile
  | 'while' exp '{' block '}'                                                             # while
  | 'if' condition=exp '{' thenBlock=block '}' elseif* ( 'else' '{' elseBlock=block '}' )? # if
  | 'for' NAME 'in' exp '{' block '}'                                                     # foreach
  | 'for' '(' variable? ';' condition=exp? ';' ( assign | postOp | functioncallOrIndex )? ')' '{' block '}' # for
  | 'switch' subject=exp '{' caseItem=t_case* default_case? '}'                           # switch
  ;

assign : functioncallOrIndex assigntoken exp ;

postOp : target=functioncallOrIndex operatorUnaryPostStat ;

elseif : 'else' 'if' condition=exp '{' body=block '}' ;

t_case : 'case' t_case_values ':' stat+ ;

default_case : 'default' ':' stat+ ;

t_case_values : t_case_value ( ',' t_case_value )* ;

t_case_value
  : t_int
  | t_double
  | interpolated_regular_string
  | ONECHAR_STRING
  | enumName=NAME '.' valueName=NAME
  ;

assigntoken : '=' | '+=' | '-=' | '/=' | '*=' | '%=' | '<<=' | '>>=' | '&=' | '|=' | '^=' ;

explist : exp ( ',' exp )* ;

exp
  : 'null'                                                          # eNull
  | 'false'                                                         # eFalse
  | 'true'                                                          # eTrue
  | t_int                                                           # eInt
  | t_double                                                        # eDouble
  | functiondef                                                     # eFuncDef
  | 'new' newType=type ( '(' explist? ')' )?
    ( '{' ( setvariable ( ',' setvariable )* | ( variable ';' | function )+ ) '}' )? # eNew
  | functioncallOrIndex                                             # eFuncCall
  | 'ref' functioncallOrIndex                                       # eRefFuncCall
  | tableconstructor                                                # eTable
  | arrayconstructor                                                # eArray
  | operatorUnary operand=exp                                       # eUnary
  | operand=exp operatorUnaryPost                                   # eUnaryPost
  | left=exp 'is' targetType=type name=NAME?                        # eIs
  | left=exp 'as' targetType=type name=NAME?                        # eAs
  | left=exp op=operatorMulDivMod right=exp                         # eMulDiv
  | left=exp op=operatorAddSub right=exp                            # eAddSub
  | left=exp op=operatorShift right=exp                             # eBitShift
  | left=exp operatorComparison right=exp                           # eComp
  | left=exp '&' right=exp                                          # eBitAnd
  | left=exp '^' right=exp                                          # eBitXor
  | left=exp '|' right=exp                                          # eBitOr
  | left=exp '&&' right=exp                                         # eAnd
  | left=exp '||' right=exp                                         # eOr
  | left=exp '??' right=exp                                         # eOptional
  | condition=exp '?' whenTrue=exp ':' whenFalse=exp                # eTernary
  | left=exp op=operatorRange right=exp                             # eRange
  ;

functioncallOrIndex
  : functioncallOrIndex '?.' name=NAME                        # eOptChain
  | functioncallOrIndex '(' explist? ')'                      # fcall
  | functioncallOrIndex '.' name=NAME ( '<' typelist '>' )?   # indexNameOrVar
  | functioncallOrIndex '[' exp ']'                           # indexExp
  | name=NAME                                                 # fvar
  | 'default'                                                 # fdefault
  | '(' exp ')'                                               # fexp
  | REGEX                                                     # eRegex
  | interpolated_regular_string                               # eInterpolatedString
  | interpolated_verbatim_string                              # eInterpolatedVString
  | ONECHAR_STRING                                            # eOneChar
  ;

functiondef
  : ( '[' capturelist ']' )? NAME '=>' exp
  | ( '[' capturelist ']' )? '(' paramlist ')' '=>' exp
  | ( '[' capturelist ']' )? ( '(' paramlist ')' )? '{' block '}'
  ;

capturelist : capture ( ',' capture )* ;

capture : ( unownedKw='unowned' | weakKw='weak' )? NAME '!'? ;

tableconstructor : '[' fieldlist ']' | '[' ':' ']' ;

arrayconstructor : '[' entrylist ']' | '[]' ;

entrylist : entry ( ',' entry )* ','? ;

entry : exp ;

fieldlist : field ( ',' field )* ','? ;

field : key=exp ':' value=exp ;

operatorComparison : '<' | '>' | '<=' | '>=' | '!=' | '==' | '=' ;

operatorAddSub : '+' | '-' ;

operatorMulDivMod : '*' | '/' | '%' ;

operatorShift : '<<' | '>' '>' ;

operatorUnary : '!' | '#' | '-' | '~' | '...' | '..<' | '..>' ;

operatorUnaryPostStat : '++' | '--' ;

operatorUnaryPost : '...' | '..<' | '..>' ;

operatorRange : '...' | '..<' | '..>' ;

interpolated_regular_string
  : ( INTERPOLATED_REGULAR_WSTRING_START | INTERPOLATED_REGULAR_STRING_START ) interpolated_regular_string_part*
    DOUBLE_QUOTE_INSIDE
  ;

interpolated_verbatim_string
  : ( INTERPOLATED_VERBATIM_WSTRING_START | INTERPOLATED_VERBATIM_STRING_START ) interpolated_verbatim_string_part*
    DOUBLE_QUOTE_INSIDE
  ;

interpolated_regular_string_part
  : interpolated_string_expression
  | SIMPLE_NAME
  | '$$'
  | REGULAR_CHAR_INSIDE
  | REGULAR_STRING_INSIDE
  ;

interpolated_verbatim_string_part
  : interpolated_string_expression
  | SIMPLE_NAME
  | '$$'
  | VERBATIM_DOUBLE_QUOTE_INSIDE
  | VERBATIM_INSIDE_STRING
  ;

interpolated_string_expression : exp ( ',' exp )* ( '|' FORMAT_STRING+ )? ;

t_int : INT | HEX ;

t_double : FLOAT | HEX_FLOAT ;
