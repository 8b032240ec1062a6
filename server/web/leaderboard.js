'use strict';
// Reads the board every few seconds and redraws its rows. Names are players' own text: they
// go in as text nodes only, never as markup.
(() => {
  const pollMs = 3000;
  const prefix = '/title/';

  function titleOfPage() {
    if (!location.pathname.startsWith(prefix)) return '';
    const raw = location.pathname.slice(prefix.length);
    try {
      return decodeURIComponent(raw);
    } catch {
      return raw;
    }
  }

  const titleId = titleOfPage();
  const url = '/v1/web/leaderboard' + (titleId ? '?titleId=' + encodeURIComponent(titleId) : '');
  const rows = document.getElementById('rows');
  const empty = document.getElementById('empty');
  const status = document.getElementById('status');

  function cell(text, className) {
    const td = document.createElement('td');
    td.className = className;
    td.textContent = text;
    return td;
  }

  function row(entry) {
    const tr = document.createElement('tr');
    const named = entry.displayName !== '';
    tr.append(cell(String(entry.rank), 'rank'),
              cell(named ? entry.displayName : 'NO NAME', named ? 'name' : 'name unnamed'),
              cell(String(entry.score), 'score'));
    return tr;
  }

  function draw(board) {
    document.getElementById('title').textContent = board.titleId;
    rows.replaceChildren(...board.entries.map(row));
    empty.hidden = board.entries.length > 0;
  }

  async function refresh() {
    try {
      const response = await fetch(url);
      if (!response.ok) throw new Error('status ' + response.status);
      draw(await response.json());
      status.textContent = 'Updated ' + new Date().toLocaleTimeString();
    } catch {
      status.textContent = 'The server cannot be reached; trying again…';
    }
    setTimeout(refresh, pollMs);
  }

  refresh();
})();
