// javac's own view of Java definitions, for bench/recall_java.py.
//
// Usage: java --add-exports jdk.compiler/com.sun.tools.javac.tree=ALL-UNNAMED \
//            --add-exports jdk.compiler/com.sun.tools.javac.code=ALL-UNNAMED \
//            bench/recall_java_tree.java LISTFILE
//
// Parses each file named in LISTFILE (one a line) with javac's tree API,
// without analysis, and prints one line per declaration:
//   CONSTRUCT<TAB>FILE<TAB>LINE<TAB>NAME
// CONSTRUCT is class, interface, enum, record, annotation, method,
// constructor, field, component, constant, package or local; "known" marks
// declarations that are no definitions (parameters, loop and catch
// variables); "anonymous:" goes before what lies in an anonymous class,
// "inlocal:" before what lies in a class declared in a method.
import com.sun.source.tree.*;
import com.sun.source.util.JavacTask;
import com.sun.source.util.TreePathScanner;
import com.sun.tools.javac.code.Flags;
import com.sun.tools.javac.tree.JCTree;
import java.io.PrintWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;

public class RecallJavaTree {
  public static void main(String[] args) throws Exception {
    List<String> names = Files.readAllLines(Path.of(args[0]));
    JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
    PrintWriter out = new PrintWriter(System.out, false, StandardCharsets.UTF_8);
    try (StandardJavaFileManager files = compiler.getStandardFileManager(null, null, StandardCharsets.UTF_8)) {
      // A batch at a time keeps the memory of the trees bounded.
      for (int start = 0; start < names.size(); start += 200) {
        List<Path> batch = new ArrayList<>();
        for (String n : names.subList(start, Math.min(names.size(), start + 200))) batch.add(Path.of(n));
        Iterable<? extends JavaFileObject> units = files.getJavaFileObjectsFromPaths(batch);
        JavacTask task = (JavacTask) compiler.getTask(null, files, d -> {}, List.of("-proc:none"), null, units);
        for (CompilationUnitTree unit : task.parse()) new Scanner(unit, out).scan(unit, null);
      }
    }
    out.flush();
  }

  static final class Scanner extends TreePathScanner<Void, Void> {
    final CompilationUnitTree unit;
    final PrintWriter out;
    final String file;
    int anonymous = 0;   // depth of anonymous class bodies
    int local = 0;       // depth of the bodies of classes declared in code
    int methods = 0;     // depth of method and initializer bodies

    Scanner(CompilationUnitTree unit, PrintWriter out) {
      this.unit = unit;
      this.out = out;
      this.file = Path.of(unit.getSourceFile().toUri()).toString();
    }

    CharSequence text;

    // The position of the name itself: javac places some declarations at
    // their keyword or their annotations ("class\n Name", "@A\n CONSTANT").
    int namePosition(int pos, String name) {
      if (text == null) {
        try {
          text = unit.getSourceFile().getCharContent(true);
        } catch (java.io.IOException e) {
          text = "";
        }
      }
      int limit = Math.min(text.length(), pos + 4000);
      for (int i = Math.max(0, pos); i + name.length() <= limit; i++) {
        boolean before = i == 0 || !Character.isJavaIdentifierPart(text.charAt(i - 1));
        int end = i + name.length();
        boolean after = end >= text.length() || !Character.isJavaIdentifierPart(text.charAt(end));
        if (before && after && text.subSequence(i, end).toString().equals(name)) return i;
      }
      return pos;
    }

    void emit(String construct, Tree tree, String name) {
      int pos = ((JCTree) tree).pos;
      if (!construct.equals("package")) pos = namePosition(pos, name);
      long line = unit.getLineMap().getLineNumber(pos);
      String where = construct.equals("known") ? "" : anonymous > 0 ? "anonymous:" : local > 0 ? "inlocal:" : "";
      out.print(where + construct + "\t" + file + "\t"
          + line + "\t" + name + "\n");
    }

    @Override
    public Void visitCompilationUnit(CompilationUnitTree tree, Void v) {
      if (tree.getPackage() != null) emit("package", tree.getPackage().getPackageName(), tree.getPackageName().toString());
      return super.visitCompilationUnit(tree, v);
    }

    @Override
    public Void visitClass(ClassTree tree, Void v) {
      String name = tree.getSimpleName().toString();
      if (name.isEmpty()) {
        anonymous++;
        int saved = methods;
        methods = 0;
        super.visitClass(tree, v);
        methods = saved;
        anonymous--;
        return null;
      }
      String construct;
      switch (tree.getKind()) {
        case INTERFACE: construct = "interface"; break;
        case ENUM: construct = "enum"; break;
        case ANNOTATION_TYPE: construct = "annotation"; break;
        default: construct = tree.getKind().name().equals("RECORD") ? "record" : "class"; break;
      }
      boolean inCode = methods > 0;
      emit(inCode ? "local class" : construct, tree, name);
      int saved = methods;
      methods = 0;
      if (inCode) local++;
      super.visitClass(tree, v);
      if (inCode) local--;
      methods = saved;
      return null;
    }

    @Override
    public Void visitMethod(MethodTree tree, Void v) {
      String name = tree.getName().toString();
      boolean constructor = name.equals("<init>");
      if (constructor) {
        Tree parent = getCurrentPath().getParentPath().getLeaf();
        name = parent instanceof ClassTree ? ((ClassTree) parent).getSimpleName().toString() : name;
      }
      long flags = ((JCTree.JCMethodDecl) tree).mods.flags;
      if ((flags & Flags.GENERATEDCONSTR) == 0) emit(constructor ? "constructor" : "method", tree, name);
      for (VariableTree p : tree.getParameters()) emit("known", p, p.getName().toString());
      if (tree.getDefaultValue() != null) scan(tree.getDefaultValue(), v);
      methods++;
      if (tree.getBody() != null) scan(tree.getBody(), v);
      methods--;
      return null;
    }

    @Override
    public Void visitBlock(BlockTree tree, Void v) {
      // an initializer block at class level is code too
      boolean initializer = getCurrentPath().getParentPath().getLeaf() instanceof ClassTree;
      if (initializer) methods++;
      super.visitBlock(tree, v);
      if (initializer) methods--;
      return null;
    }

    @Override
    public Void visitVariable(VariableTree tree, Void v) {
      Tree parent = getCurrentPath().getParentPath().getLeaf();
      String name = tree.getName().toString();
      long flags = ((JCTree.JCVariableDecl) tree).mods.flags;
      if (parent instanceof ClassTree) {
        if ((flags & Flags.ENUM) != 0) emit("constant", tree, name);
        else if ((flags & Flags.RECORD) != 0) emit("component", tree, name);
        else emit("field", tree, name);
      } else if (parent instanceof BlockTree || parent instanceof CaseTree) {
        emit(methods > 0 ? "local" : "known", tree, name);
      } else {
        emit("known", tree, name);
      }
      return super.visitVariable(tree, v);
    }
  }
}
