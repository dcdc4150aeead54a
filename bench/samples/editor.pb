; Text editor - PureBasic
EnableExplicit

#WindowMain = 0

Structure Document
  path.s
  modified.b
EndStructure

Interface IPlugin
  Run()
  Name.s()
EndInterface

Global NewList docs.Document()
Global currentDoc.i
Dim recent.s(10)

Procedure.s BaseName(path.s)
  ProcedureReturn GetFilePart(path)
EndProcedure

Procedure OpenDocument(path.s)
  AddElement(docs())
  docs()\path = path
EndProcedure

ProcedureDLL Exported()
EndProcedure

Procedure Main()
  If OpenWindow(#WindowMain, 0, 0, 400, 300, "Editor")
    Repeat
    Until WaitWindowEvent() = #PB_Event_CloseWindow
  EndIf
EndProcedure

cleanup:
Main()
