/*
 * Builds the German help text as one HTML string. The text is a fixed literal, and a single
 * placeholder near its end takes the folder the caller passes in; nothing is read from the plan or
 * its settings. What the help says about captions, keys and file names is therefore prose that
 * nothing here ties to the program's behaviour.
 */
#include "helptext.h"

namespace korvelund {

// The folder is expected as plain text and is escaped here, so a caller that had already escaped
// it would make the entities themselves visible. An empty folder leaves an empty code element and
// the rest of the text as it is.
QString helpHtml(const QString& folder) {
    // A raw string, so quotes and line breaks stand as they are; it ends at the first closing
    // parenthesis directly followed by a straight double quote, which the text must not contain. A
    // percent sign directly before a digit would be a placeholder for arg(): "90 % für" and "100
    // %" stay because a space or a tag follows the sign. Strg+L and Strg+Umschalt+L repeat
    // shortcuts set in LinkActions, Strg+Umschalt+A one set in MachineActions, so a change there
    // has to be made here too.
    const QString text = QStringLiteral(R"(
<h2>Korvelund – kurze Hilfe</h2>
<h3>Die ersten fünf Minuten</h3>
<ol>
<li>Beim ersten Start zeigt der Plan sechs Beispielaufträge. Ein Klick auf einen
Auftrag und „Auftrag löschen“ (oder die Taste Entf) entfernt ihn.</li>
<li><b>Strg+N</b> („Neuer Auftrag“): der Cursor springt in die erste freie Zeile,
Gruppe und Name sind leer. Namen eintippen und Enter drücken – der Auftrag steht
im Plan und ist gespeichert.</li>
<li>Danach Auftragsstart, Auftragsdauer, Auftragsfarbe und Auftragsgruppe
setzen; jedes Feld gilt, sobald man es mit Enter, Tab oder einem Klick verlässt.</li>
<li>Rote Markierungen oben an einem Balken: zwei Aufträge derselben Gruppe
liegen am selben Tag. Die Zahl hinter der Beschriftung nennt die Tage.</li>
<li>Strg+Z nimmt jeden Schritt zurück.</li>
</ol>
<h3>Fertig, Liefertermin, Archiv</h3>
<ul>
<li>Der fertige Teil eines Balkens ist schattiert, ein fertiger Auftrag ganz schattiert und
durchgestrichen; der Liefertermin ist eine blaue Linie am Ende seines Tages.</li>
<li>Ein Auftrag ist <b>verspätet</b>, wenn sein letzter Tag nach dem Liefertermin liegt oder
sein letzter Tag vorbei ist und er nicht fertig ist: ein orangefarbener Strich vor der
Beschriftung, der Grund im Tooltip.</li>
<li>Unter dem Plan zeigt eine Zeile je Gruppe die Auslastung der Maschine; rote Tage sind
überlastet, ein Klick zeigt den ersten Auftrag. „Maschinen…“ setzt, wie viele Aufträge eine
Maschine zugleich schafft, und ihren Stillstand.</li>
<li>„Auftrag archivieren“ nimmt einen fertigen Auftrag aus dem Plan; „Archiv…“ holt ihn zurück.</li>
<li>Drucken, PDF und PNG fragen nach dem ersten und letzten Tag.</li>
</ul>
<h3>Die Felder</h3>
<ul>
<li><b>Auftragsstart</b> (Alt+S): Datum, z. B. 7.3.2027 oder 07032027.</li>
<li><b>Auftragsdauer</b> (Alt+D): 0 bis 999 Tage.</li>
<li><b>Auftragsname</b> (Alt+N) und <b>Auftragsgruppe</b> (Alt+G, z. B. die Maschine).</li>
<li><b>Auftragsfarbe</b> (Alt+F).</li>
<li>Ein geändertes Feld ändert den Auftrag unter dem Cursor. „Auftrag duplizieren“
legt die Felder als neuen Auftrag an; „Neuer Auftrag“ lässt alle Aufträge unberührt.</li>
<li>Ein Auftrag, der vor dem ersten Tag des Plans begonnen hat, behält alle Tage:
der Plan beginnt dann früher.</li>
</ul>
<h3>Verknüpfte Aufträge</h3>
<ul>
<li><b>Strg+L</b> („Vorgänger festlegen…“): der Auftrag unter dem Cursor folgt einem
anderen – frühestens am ersten Arbeitstag nach dessen letztem Tag, auf Wunsch einige
Arbeitstage später. Oder: den letzten Tag eines Balkens auf einen anderen Balken ziehen.</li>
<li>Beginnt ein Nachfolger zu früh, rückt er mit seinen eigenen Nachfolgern nach hinten,
in einem Schritt. Nach vorn zieht ihn nichts.</li>
<li><b>Strg+Umschalt+L</b> („Verknüpfung lösen“) löst eine Verknüpfung.</li>
</ul>
<h3>Tasten</h3>
<table cellspacing="2">
<tr><td><b>F1</b></td><td>diese Hilfe</td></tr>
<tr><td><b>Strg+N</b></td><td>Neuer Auftrag</td></tr>
<tr><td><b>Strg+F</b>, <b>F3</b></td><td>Auftrag suchen (Teil von Name oder Gruppe), weitersuchen</td></tr>
<tr><td><b>Enter</b> / <b>Esc</b> im Feld</td><td>übernehmen / gespeicherten Wert zurückholen</td></tr>
<tr><td><b>Tab</b>, <b>Umschalt+Tab</b></td><td>nächstes, voriges Feld</td></tr>
<tr><td><b>Entf</b> im Plan</td><td>Auftrag löschen</td></tr>
<tr><td><b>Umschalt+F10</b>, <b>Menütaste</b> im Plan</td><td>Menü des Plans</td></tr>
<tr><td><b>Strg+Z</b>, <b>Strg+Y</b></td><td>Rückgängig, Wiederholen</td></tr>
<tr><td><b>Strg+L</b>, <b>Strg+Umschalt+L</b></td><td>Vorgänger festlegen, Verknüpfung lösen</td></tr>
<tr><td><b>Strg+T</b></td><td>Heute</td></tr>
<tr><td><b>Alt+T</b>, <b>Alt+E</b>, <b>Alt+U</b>, <b>Alt+P</b></td><td>nach Startdatum, Enddatum, Auftragsdauer, Auftragsgruppe sortieren</td></tr>
<tr><td><b>Strg+P</b>, <b>Strg+E</b></td><td>Drucken, als PDF speichern</td></tr>
<tr><td><b>Strg+0</b> … <b>Strg+9</b></td><td>Fertig: 0 … 90 % für den Auftrag unter dem Cursor</td></tr>
<tr><td><b>Strg+Umschalt+F</b></td><td>Fertig: 100 %</td></tr>
<tr><td><b>Strg+Umschalt+T</b></td><td>Fertig und Liefertermin…</td></tr>
<tr><td><b>F8</b></td><td>nächster verspäteter Auftrag</td></tr>
<tr><td><b>Strg+Umschalt+A</b></td><td>Auslastung der Maschinen unter dem Plan zeigen oder verbergen</td></tr>
<tr><td><b>Strg+Q</b></td><td>Beenden</td></tr>
</table>
<h3>Wo der Plan liegt</h3>
<p>Jede Änderung wird sofort gespeichert: die Aufträge in <code>ORDERS.TXT</code>,
Startdatum und Zellenbreite in <code>INIFILE.INI</code>, im Ordner<br>
<code>%1</code></p>
<p>Im selben Ordner: Fertig und Liefertermin in <code>AUFTRAEGE.INI</code>, das Archiv in
<code>ARCHIV.INI</code>, Kalender und Maschinen in <code>KALENDER.INI</code>.</p>
)");
    // Escaped before it is inserted, since the result is read as HTML: in a folder named "A&B" the
    // ampersand goes in as an entity and shows as "A&B" again. One arg() call does not look again
    // at what it inserted, so a "%1" within the folder's own name stays.
    return text.arg(folder.toHtmlEscaped());
}

} // namespace korvelund
