/*
 * Offers the operation editors as plain functions of the TEditorFactory shape, so that a
 * TDispatchRow can hold them as its Factory. The form classes appear only in the implementation,
 * which keeps their headers away from whoever includes this one. A change to TEditorFactory has to
 * be repeated in each declaration here.
 */
#pragma once
// The dispatcher's editors of the operation lists: the operation codes,
// the P/V codes, their groups, the account transfer map and the two
// transfer bridges.

#include "uModCis.h"

// The caller owns the returned form; KeyKind and NameKind have no effect on it.
TFrmMainCiselnik* OperationCodeEditor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor, int Mode,
                                      int Year, TActionCode KeyKind, TActionCode NameKind);
TFrmMainCiselnik* ReceiptIssueCodeEditor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor, int Mode,
                                         int Year, TActionCode KeyKind, TActionCode NameKind);
TFrmMainCiselnik* CodeGroupEditor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor, int Mode, int Year,
                                  TActionCode KeyKind, TActionCode NameKind);
TFrmMainCiselnik* AccountMapEditor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor, int Mode,
                                   int Year, TActionCode KeyKind, TActionCode NameKind);
TFrmMainCiselnik* TransferBridgeEditor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor, int Mode,
                                       int Year, TActionCode KeyKind, TActionCode NameKind);
TFrmMainCiselnik* ReverseTransferBridgeEditor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor,
                                              int Mode, int Year, TActionCode KeyKind, TActionCode NameKind);
